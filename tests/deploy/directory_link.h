#pragma once
// A link to a folder, for tests of code that must not follow one: a junction on Windows.
// Wine makes neither junctions nor symbolic links (CreateSymbolicLinkW does nothing), but
// shows a Unix symbolic link as a directory reparse point, so under Wine the link is made
// by the host's "ln".

#include <string>

namespace velkarn::testing {

class DirectoryLink {
 public:
  // Makes `link` point to the existing folder `target`; fails the test when it can't.
  DirectoryLink(std::string link, const std::string& target);
  // Removes the link itself, which a scratch directory's cleanup can't do under Wine.
  ~DirectoryLink();
  DirectoryLink(const DirectoryLink&) = delete;
  DirectoryLink& operator=(const DirectoryLink&) = delete;

 private:
  std::string link_;
};

}  // namespace velkarn::testing
