#include "packages/download_file.h"

#include <algorithm>
#include <vector>

#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/http_download.h"
#include "platform/system_error.h"

namespace velkarn {
namespace {

constexpr std::size_t kChunksPerWrite = 6;
constexpr int kStatusOk = 200;

std::string MissingOnServerText(int status) {
  return "服务器上没有这个文件（HTTP " + std::to_string(status) + "）";
}

std::string TooSlowText(const DownloadPace& pace) {
  return "传输过慢：" + std::to_string(pace.floorWindow.count() / 1000) + "秒内收到不足" +
         std::to_string(pace.floorBytes) + "字节";
}

}  // namespace

const char kPackageDownloadHeaders[] =
    "Accept: */*\r\n"
    "Accept-Language: zh-cn\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)";

OperationResult DownloadFile(const std::string& address, const std::string& path,
                             const DownloadProgressReceiver& receiver,
                             std::optional<std::uint64_t> byteLimit, const DownloadPace& pace) {
  platform::HttpDownloadArgs args;
  args.address = address;
  args.agent = "Agent" + std::to_string(platform::SystemUptimeMs());
  args.headers = kPackageDownloadHeaders;
  args.detectProxy = platform::ConnectedThroughProxy();
  args.timeouts = pace.timeouts;
  const auto download = platform::StartHttpDownload(args);
  if (!download) {
    return OperationResult::Failed("无法下载文件", address, platform::DescribeSystemError(platform::LastSystemError()));
  }
  if (download->StatusCode() != kStatusOk) {
    return OperationResult::Failed(MissingOnServerText(download->StatusCode()), address, "");
  }

  if (platform::QueryPathAttributes(path) && !platform::DeleteOneFile(path)) {
    return FileFailure("无法清空文件", path);
  }
  // Not flushed to the disk: the archive is checked against its digest before it is used
  // and deleted after its extraction, so a power cut that zeroes it costs only a new
  // download, while the flush cost a tenth of the time of a 100 MB transfer.
  const auto file = platform::FileWriter::Create(path, platform::Durability::Unflushed);
  if (!file) return FileFailure("无法创建文件", path);

  DownloadProgress progress;
  progress.total = download->ContentLength();
  const std::uint64_t start = platform::SystemUptimeMs();
  // The floor is measured over stretches of the pace's window, each starting where the
  // last one ended.
  std::uint64_t stretchStart = start;
  std::int64_t stretchBytes = 0;
  // The chunks are gathered and written a few at a time: under Wine, a system call for
  // every chunk cost about a tenth of the transfer. Memory stays a few chunks, whatever
  // the size of the file.
  std::vector<char> pending(kChunksPerWrite * kDownloadChunkBytes);
  std::size_t filled = 0;
  const auto writePending = [&] {
    const bool written = file->Write(std::string_view(pending.data(), filled));
    filled = 0;
    return written;
  };
  for (;;) {
    if (pending.size() - filled < kDownloadChunkBytes && !writePending()) {
      return FileFailure("无法写入文件", path);
    }
    std::size_t want = kDownloadChunkBytes;
    if (byteLimit) {
      // Reads no further than one byte past the limit.
      const std::uint64_t allowed = *byteLimit + 1 - static_cast<std::uint64_t>(progress.received);
      if (allowed == 0) break;
      want = static_cast<std::size_t>(std::min<std::uint64_t>(want, allowed));
    }
    const auto got = download->Read(std::span<char>(pending.data() + filled, want));
    if (!got) {
      return OperationResult::Failed("下载中断", address, platform::DescribeSystemError(platform::LastSystemError()));
    }
    if (*got == 0) break;
    filled += *got;
    progress.received += static_cast<std::int64_t>(*got);
    progress.receivedInTransfer = progress.received;
    const std::uint64_t now = platform::SystemUptimeMs();
    const std::uint64_t elapsed = now - start;
    progress.elapsedMs = elapsed == 0 ? 10 : static_cast<std::int64_t>(elapsed);
    if (now - stretchStart >= static_cast<std::uint64_t>(pace.floorWindow.count())) {
      if (static_cast<std::uint64_t>(progress.received - stretchBytes) < pace.floorBytes) {
        return OperationResult::Failed("下载中断", address, TooSlowText(pace));
      }
      stretchStart = now;
      stretchBytes = progress.received;
    }
    if (receiver && !receiver(progress)) return OperationResult::Refused("下载已停止");
  }
  if (!writePending() || !file->Commit()) return FileFailure("无法写入文件", path);
  return OperationResult::Done();
}

}  // namespace velkarn
