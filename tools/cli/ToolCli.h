#pragma once
// What every command-line tool shares, so that they all behave alike:
//   - `--help` (or -h) prints the tool's help on standard output and `--version` prints
//     "<tool> <version>", both with exit status 0, wherever they stand among the arguments
//     (before a "--" that ends the options);
//   - failures are one line on standard error, "<tool>: <what>", with exit status 2
//     (kExitFailure); an exception that escapes the tool's body is caught and reported the same way,
//     so no input makes a tool abort;
//   - files are read only when they are regular files of a bounded size, and every failure names
//     the file and the reason as the system gives it (strerror).
//
// Adopting it in a tool:
//   int Body(const tavrin::cli::Tool& tool, const std::vector<std::string>& args) { ... }
//   int main(int argc, char** argv) { return tavrin::cli::Run(kTool, argc, argv, Body); }
// where `args` are the arguments after the program name with --help/--version already answered.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavrin {
struct BmpImage;
}

namespace tavrin::cli {

inline constexpr int kExitFailure = 2;

// Largest inputs the tools accept: a scene description, and a picture (a 16384 x 16384 32-bit
// BMP is 1 GiB; the largest real input, a window snapshot of a 4K screen, is 33 MB).
inline constexpr std::size_t kMaxTextBytes = 1u << 20;
inline constexpr std::size_t kMaxPictureBytes = 256u << 20;

struct Tool {
    const char* name;  // "tavrin-read"
    const char* help;  // the whole --help text: usage lines first, then what the tool does
};

// The project's version, e.g. "0.1.0".
const char* Version();

// Answers --help / -h / --version among `args` (up to a "--"): prints and returns true.
bool AnswerHelpOrVersion(const Tool& tool, const std::vector<std::string>& args);

// "<tool>: <message>" on standard error; returns kExitFailure.
int Fail(const Tool& tool, const std::string& message);
// As Fail, followed by "Try '<tool> --help'." for a mistake in the arguments.
int UsageError(const Tool& tool, const std::string& message);

// Whether an argument looks like an option ("-x", "--name"); "-" alone is an operand.
bool IsOption(const std::string& arg);

// Runs a tool: answers --help and --version, then calls `body` with the remaining arguments and
// returns its exit status. Any exception out of `body` becomes a one-line error and kExitFailure.
int Run(const Tool& tool, int argc, char** argv,
        const std::function<int(const Tool&, const std::vector<std::string>&)>& body);

// Reads a whole regular file of at most `maxBytes` bytes. On failure returns false and sets `error`
// to "<path>: <reason>", e.g. "scene.json: No such file or directory", "res: Is a directory",
// "pipe: not a regular file (a FIFO)", "big.bmp: File too large (300000000 bytes, at most
// 268435456)". Never blocks on a FIFO and never throws.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error);
bool ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& out,
                  std::string& error);

// Reads a BMP picture (ReadFileBytes with kMaxPictureBytes, then DecodeBmp). A file that is no
// supported picture gives "<path>: not a readable BMP picture (uncompressed 24 or 32 bits, whole)".
bool ReadBmp(const std::string& path, BmpImage& out, std::string& error);

// Writes `bytes` to `path`, replacing it. False with "cannot write <path>: <reason>".
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                    std::string& error);

}  // namespace tavrin::cli
