#include "tools/cli/ToolCli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <exception>
#include <new>

#include "vision/BmpFile.h"

namespace tavrin::cli {
namespace {

std::string Reason(int err) { return std::strerror(err); }

// Closes a descriptor on every path out of a read or a write.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now and reports the close's own failure (a write-back error shows there).
    int Close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

const char* FileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

}  // namespace

const char* Version() { return TAVRIN_VERSION; }

bool AnswerHelpOrVersion(const Tool& tool, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            std::fputs(tool.help, stdout);
            return true;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", tool.name, Version());
            return true;
        }
    }
    return false;
}

int Fail(const Tool& tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool.name, message.c_str());
    return kExitFailure;
}

int UsageError(const Tool& tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", tool.name, message.c_str(), tool.name);
    return kExitFailure;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

int Run(const Tool& tool, int argc, char** argv,
        const std::function<int(const Tool&, const std::vector<std::string>&)>& body) {
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
        if (AnswerHelpOrVersion(tool, args)) return std::fflush(stdout) == 0 ? 0 : kExitFailure;
        const int status = body(tool, args);
        if (std::fflush(stdout) != 0) return Fail(tool, "cannot write the output: " + Reason(errno));
        return status;
    } catch (const std::bad_alloc&) {
        return Fail(tool, "out of memory");
    } catch (const std::exception& e) {
        return Fail(tool, e.what());
    } catch (...) {
        return Fail(tool, "unexpected failure");
    }
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO without a writer must not wait; it is refused below anyway.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        error = path + ": " + Reason(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = path + ": " + Reason(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path + ": " + Reason(EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file (" + FileKind(st.st_mode) + ")";
        return false;
    }
    const auto tooLarge = [&](unsigned long long size) {
        error = path + ": " + Reason(EFBIG) + " (" + std::to_string(size) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
        return false;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(st.st_size);
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    while (true) {
        if (used == out.size()) {
            // The file may have grown since fstat: read on in steps, within the limit.
            if (out.size() >= maxBytes) {
                std::uint8_t probe = 0;
                const ssize_t n = ::read(fd.get(), &probe, 1);
                if (n > 0) return tooLarge(static_cast<unsigned long long>(out.size()) + 1);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    error = path + ": " + Reason(errno);
                    out.clear();
                    return false;
                }
                break;
            }
            out.resize(std::min(maxBytes, out.size() + 65536));
        }
        const ssize_t n = ::read(fd.get(), out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + Reason(errno);
            out.clear();
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    out.resize(used);
    return true;
}

bool ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& out,
                  std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, maxBytes, bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadBmp(const std::string& path, BmpImage& out, std::string& error) {
    out = BmpImage{};
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, kMaxPictureBytes, bytes, error)) return false;
    if (!DecodeBmp(bytes, out)) {
        error = path + ": not a readable BMP picture (uncompressed 24 or 32 bits, whole)";
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                    std::string& error) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd.get() < 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot write " + path + ": " + Reason(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (fd.Close() != 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    return true;
}

}  // namespace tavrin::cli
