#pragma once
// A file kept open without sharing, as a running program holds its files: while it is
// held, the system refuses to delete it (under Wine as under Windows).

#include <string>

namespace velkarn::testing {

class HeldOpenFile {
 public:
  // Opens the existing file `path`; fails the test when it can't.
  explicit HeldOpenFile(const std::string& path);
  ~HeldOpenFile();
  HeldOpenFile(const HeldOpenFile&) = delete;
  HeldOpenFile& operator=(const HeldOpenFile&) = delete;

 private:
  void* handle_;
};

}  // namespace velkarn::testing
