/*
 * Downloads one address into a local file. The request is started before the file is touched, and
 * only then is any existing file at the path deleted. The body is read chunk by chunk into a
 * FileWriter that is committed only after the last read. Every chunk updates the progress record
 * and goes to the receiver, which can stop the transfer. An optional byte limit caps how far the
 * read loop goes.
 */
#include "deploy/download_file.h"

#include <algorithm>
#include <array>

#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/http_download.h"
#include "platform/system_error.h"

namespace velkarn {

const char kPackageDownloadHeaders[] =
    "Accept: */*\r\n"
    "Accept-Language: zh-cn\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)";

OperationResult DownloadFile(const std::string& address, const std::string& path,
                             const DownloadProgressReceiver& receiver,
                             std::optional<std::uint64_t> byteLimit) {
  platform::HttpDownloadArgs args;
  args.address = address;
  args.agent = "Agent" + std::to_string(platform::SystemUptimeMs());
  args.headers = kPackageDownloadHeaders;
  args.detectProxy = platform::ConnectedThroughProxy();
  const auto download = platform::StartHttpDownload(args);
  if (!download) {
    return OperationResult::Failed("无法下载文件", address, platform::DescribeSystemError(platform::LastSystemError()));
  }

  // A file already at the path is deleted before the writer is created; with nothing there the
  // deletion is skipped.
  if (platform::QueryPathAttributes(path) && !platform::DeleteOneFile(path)) {
    return FileFailure("无法清空文件", path);
  }
  const auto file = platform::FileWriter::Create(path);
  if (!file) return FileFailure("无法创建文件", path);

  DownloadProgress progress;
  progress.total = download->ContentLength();
  const std::uint64_t start = platform::SystemUptimeMs();
  std::array<char, kDownloadChunkBytes> buffer;
  for (;;) {
    std::size_t want = buffer.size();
    if (byteLimit) {
      // Reads no further than one byte past the limit.
      const std::uint64_t allowed = *byteLimit + 1 - static_cast<std::uint64_t>(progress.received);
      if (allowed == 0) break;
      want = static_cast<std::size_t>(std::min<std::uint64_t>(want, allowed));
    }
    const auto got = download->Read(std::span<char>(buffer.data(), want));
    if (!got) {
      return OperationResult::Failed("下载中断", address, platform::DescribeSystemError(platform::LastSystemError()));
    }
    // A read of zero bytes marks the end of the body.
    if (*got == 0) break;
    if (!file->Write(std::string_view(buffer.data(), *got))) return FileFailure("无法写入文件", path);
    progress.received += static_cast<std::int64_t>(*got);
    progress.receivedInTransfer = progress.received;
    const std::uint64_t elapsed = platform::SystemUptimeMs() - start;
    // Reports 10 ms instead of zero when a chunk arrives within the first millisecond.
    progress.elapsedMs = elapsed == 0 ? 10 : static_cast<std::int64_t>(elapsed);
    // A receiver that stops the transfer leaves the writer uncommitted and the result is a
    // refusal.
    if (receiver && !receiver(progress)) return OperationResult::Refused("下载已停止");
  }
  if (!file->Commit()) return FileFailure("无法写入文件", path);
  return OperationResult::Done();
}

}  // namespace velkarn
