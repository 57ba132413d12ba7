#include "ViruVor/Utilities/DovuChecksum.hpp"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dovu {
namespace {

platform::Error fileError(const std::filesystem::path& file, const char* what, int number) {
    const char* code = number == ENOENT ? "notFound" : number == EACCES || number == EPERM ? "permissionDenied" : "io";
    return platform::makeError(code, std::string(what) + " " + file.string() + ": " + std::strerror(number));
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& file) : m_descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

class Sha256 {
public:
    Sha256() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr);
    }

    void update(const void* bytes, std::size_t count) { EVP_DigestUpdate(m_context.get(), bytes, count); }

    std::string hexDigest() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_context.get(), digest.data(), &length);
        constexpr char digits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int index = 0; index < length; ++index) {
            text += digits[digest[index] >> 4];
            text += digits[digest[index] & 0x0F];
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
};

// Feeds up to `count` bytes from `offset` to `hash`; returns errno on failure, 0 on success.
int feed(Sha256& hash, int descriptor, std::int64_t count, std::int64_t offset, std::vector<char>& buffer) {
    while (count > 0) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size())));
        const ssize_t got = ::pread(descriptor, buffer.data(), wanted, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            break;
        }
        hash.update(buffer.data(), static_cast<std::size_t>(got));
        count -= got;
        offset += got;
    }
    return 0;
}

} // namespace

platform::Result<std::string> DovuChecksum::sha256(const std::filesystem::path& file, std::int64_t chunkSize) {
    if (chunkSize <= 0) {
        return platform::makeError("invalidArgument", "chunk size must be positive");
    }
    OpenFile opened(file);
    if (opened.descriptor() < 0) {
        return fileError(file, "cannot open", errno);
    }
    Sha256 hash;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(chunkSize, 1 << 24)));
    while (true) {
        const ssize_t got = ::read(opened.descriptor(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fileError(file, "cannot read", errno);
        }
        if (got == 0) {
            break;
        }
        hash.update(buffer.data(), static_cast<std::size_t>(got));
    }
    return hash.hexDigest();
}

platform::Result<std::string> DovuChecksum::partialFingerprint(const std::filesystem::path& file,
                                                               std::int64_t sampleBytes) {
    if (sampleBytes <= 0) {
        return platform::makeError("invalidArgument", "sample size must be positive");
    }
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return fileError(file, "cannot read the attributes of", errno);
    }
    const std::int64_t size = status.st_size;
    OpenFile opened(file);
    if (opened.descriptor() < 0) {
        return fileError(file, "cannot open", errno);
    }
    Sha256 hash;
    std::array<unsigned char, 8> sizeBytes{};
    for (std::size_t index = 0; index < sizeBytes.size(); ++index) {
        sizeBytes[index] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (8 * index));
    }
    hash.update(sizeBytes.data(), sizeBytes.size());
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(sampleBytes, 1 << 20)));
    if (const int number = feed(hash, opened.descriptor(), sampleBytes, 0, buffer); number != 0) {
        return fileError(file, "cannot read", number);
    }
    if (sampleBytes < size) {
        if (const int number = feed(hash, opened.descriptor(), sampleBytes, size - sampleBytes, buffer); number != 0) {
            return fileError(file, "cannot read", number);
        }
    }
    return hash.hexDigest();
}

} // namespace dovu
