#pragma once
// The report's output files: never one of the files it reads, never half written.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace strivan {

// An output that could not be written; the message gives the file and the system's reason.
class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Why the report may not write `path`, as "<path>: <reason>": it is one of `filesRead`, or it
// lies in a year folder of `dataFolder`. Empty when it may.
std::string RefusedOutput(const std::string& path, const std::string& dataFolder,
                          const std::vector<std::string>& filesRead);

// Writes `bytes` to `path` through a temporary file beside it, renamed over `path` once it is
// complete: an earlier file of that name stays whole until then, and on failure the temporary
// file is removed. The temporary file is made as WriteNewFile makes a file, under a name of its
// own. A link at `path` is replaced, never followed. Throws OutputError.
void WriteOutputFile(const std::string& path, std::string_view bytes);

// Writes `bytes` into a file made anew at `path`, never through an entry that is already there:
// a file or a link there, planted by another user in a shared folder, fails the write and stays
// as it is, and so does the file the link points to. On failure the new file is removed. Throws
// OutputError.
void WriteNewFile(const std::string& path, std::string_view bytes);

}  // namespace strivan
