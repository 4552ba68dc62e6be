// ReadTopLevelMember over libarchive, fed through the DOS layer's File: its
// reads are the DOS layer's (fault seam, error numbers), its seeks let the
// ZIP reader go straight to the central directory and pass over members
// without reading them.
#include "platform/archive/archive_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/host.h"

namespace platform::archive {
namespace dos = platform::dos;

namespace {

constexpr size_t kBlockBytes = size_t{64} << 10;
// Passing over members of a solid archive means decompressing them; past
// this much the search stops rather than unpack a bomb in memory.
constexpr int64_t kPassedLimit = int64_t{64} << 20;
constexpr int kHeaderLimit = 65536;

struct Source {
  dos::File file;
  std::vector<char> block = std::vector<char>(kBlockBytes);
  int error = dos::kOk;  // the first failed read
};

la_ssize_t ReadBlock(struct archive* reader, void* data, const void** buffer) {
  Source& source = *static_cast<Source*>(data);
  size_t got = 0;
  if (int code = dos::Read(source.file, source.block.data(), source.block.size(), &got);
      code != dos::kOk) {
    source.error = code;
    archive_set_error(reader, EIO, "read error");
    return -1;
  }
  *buffer = source.block.data();
  return static_cast<la_ssize_t>(got);
}

la_int64_t SeekTo(struct archive*, void* data, la_int64_t offset, int whence) {
  Source& source = *static_cast<Source*>(data);
  return dos::host::Seek(source.file.fd, static_cast<off_t>(offset), whence);
}

la_int64_t SkipOver(struct archive* reader, void* data, la_int64_t request) {
  Source& source = *static_cast<Source*>(data);
  const off_t now = dos::host::Seek(source.file.fd, 0, SEEK_CUR);
  if (now < 0) return 0;
  const off_t end = dos::host::Seek(source.file.fd, 0, SEEK_END);
  const off_t to = end < 0 ? now : std::min<off_t>(end, now + request);
  if (dos::host::Seek(source.file.fd, to, SEEK_SET) < 0) {
    archive_set_error(reader, EIO, "seek error");
    return ARCHIVE_FATAL;
  }
  return to - now;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The entry's name when it stands at the top level, else empty.
std::string_view TopLevelName(const char* path) {
  if (path == nullptr) return {};
  std::string_view name(path);
  while (name.starts_with("./") || name.starts_with(".\\") || name.starts_with('/'))
    name.remove_prefix(name.starts_with('/') ? 1 : 2);
  if (name.find_first_of("/\\") != std::string_view::npos) return {};
  return name;
}

// Whether passing over a member costs decompressing it: a solid archive or
// one compressed as a whole. ZIP and LHA members are compressed each on its
// own, and a plain tar, cpio or ar is passed over by a seek.
bool PassingUnpacks(struct archive* reader) {
  if (archive_filter_count(reader) > 1) return true;
  switch (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_7ZIP:
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
    case ARCHIVE_FORMAT_CAB:
      return true;
    default:
      return false;
  }
}

struct ReaderFree {
  void operator()(struct archive* reader) const { archive_read_free(reader); }
};

// The formats and filters of archives that BBS uploads come in. Formats
// that read other files (mtree) or start outside programs (the external
// filters) are left out.
void SupportBbsFormats(struct archive* reader) {
  archive_read_support_format_zip(reader);
  archive_read_support_format_lha(reader);
  archive_read_support_format_rar(reader);
  archive_read_support_format_rar5(reader);
  archive_read_support_format_7zip(reader);
  archive_read_support_format_cab(reader);
  archive_read_support_format_tar(reader);
  archive_read_support_format_cpio(reader);
  archive_read_support_format_ar(reader);
  archive_read_support_format_iso9660(reader);
  archive_read_support_filter_gzip(reader);
  archive_read_support_filter_bzip2(reader);
  archive_read_support_filter_xz(reader);
  archive_read_support_filter_lzma(reader);
  archive_read_support_filter_compress(reader);
  archive_read_support_filter_zstd(reader);
}

// The search over an open file.
int ReadMember(Source& source, const std::vector<std::string>& names, size_t limit,
               Member* member) {
  std::unique_ptr<struct archive, ReaderFree> reader(archive_read_new());
  if (!reader) return dos::kNotEnoughMemory;
  SupportBbsFormats(reader.get());
  archive_read_set_seek_callback(reader.get(), SeekTo);
  archive_read_set_read_callback(reader.get(), ReadBlock);
  archive_read_set_skip_callback(reader.get(), SkipOver);
  archive_read_set_callback_data(reader.get(), &source);
  if (archive_read_open1(reader.get()) != ARCHIVE_OK) {
    if (source.error != dos::kOk) return source.error;
    member->read = MemberRead::kNotArchive;
    return dos::kOk;
  }

  int64_t passed = 0;
  for (int headers = 0; headers < kHeaderLimit; ++headers) {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) return dos::kOk;
    if (status < ARCHIVE_WARN) {
      if (source.error != dos::kOk) return source.error;
      // No header could be read at all: what looked like an archive's
      // start (a text that begins like a tar header) is none.
      member->read = headers == 0 && archive_format(reader.get()) == 0
                         ? MemberRead::kNotArchive
                         : MemberRead::kDamaged;
      return dos::kOk;
    }
    if (status == ARCHIVE_RETRY || entry == nullptr) continue;
    const std::string_view name = TopLevelName(archive_entry_pathname(entry));
    bool wanted = false;
    for (const std::string& candidate : names)
      wanted = wanted || SameName(name, candidate);
    // An encrypted member has no text to read without its password.
    if (!wanted || archive_entry_filetype(entry) != AE_IFREG ||
        archive_entry_hardlink(entry) != nullptr || archive_entry_is_encrypted(entry)) {
      if (archive_entry_size_is_set(entry)) passed += archive_entry_size(entry);
      if (PassingUnpacks(reader.get()) && passed > kPassedLimit) return dos::kOk;
      continue;
    }
    member->name = std::string(name);
    member->bytes.resize(limit);
    size_t have = 0;
    while (have < limit) {
      const la_ssize_t got =
          archive_read_data(reader.get(), member->bytes.data() + have, limit - have);
      if (got == 0) break;
      if (got < 0) {
        if (source.error != dos::kOk) return source.error;
        member->bytes.clear();
        member->read = MemberRead::kDamaged;
        return dos::kOk;
      }
      have += static_cast<size_t>(got);
    }
    member->bytes.resize(have);
    member->read = MemberRead::kFound;
    return dos::kOk;
  }
  return dos::kOk;
}

}  // namespace

int ReadTopLevelMember(std::string_view dos_path, const std::vector<std::string>& names,
                       size_t limit, Member* member) {
  *member = Member{};
  Source source;
  if (int code = dos::OpenForReading(dos_path, &source.file); code != dos::kOk)
    return code;
  return ReadMember(source, names, limit, member);
}

int ReadInputMember(const std::vector<std::string>& names, size_t limit, Member* member) {
  *member = Member{};
  struct stat info;
  if (dos::host::StatDescriptor(STDIN_FILENO, &info) != 0)
    return dos::DosErrorOf(dos::Operation::kStat, errno);
  if (!S_ISREG(info.st_mode)) return dos::kAccessDenied;
  Source source;
  source.file.fd = dos::host::Seek(STDIN_FILENO, 0, SEEK_SET) == 0 ? STDIN_FILENO : -1;
  if (source.file.fd < 0) return dos::kAccessDenied;
  const int code = ReadMember(source, names, limit, member);
  // Standard input stays the caller's.
  source.file.fd = -1;
  return code;
}

}  // namespace platform::archive
