// Archives as BBS uploads come, made in the test: ZIP, 7-Zip and tar
// (compressed or not) written by libarchive, LHA written here byte by byte
// (nothing packaged here writes it; the stored method -lh0- as old
// uploads often hold small files).
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace areas_test {

struct Member {
  std::string name;
  std::string bytes;
  // A symbolic link to `bytes` instead of a file.
  bool link = false;
  // A file of this many bytes of `bytes` repeated, written piece by piece.
  size_t repeated = 0;
};

enum class Kind { kZip, kZipEncrypted, kSevenZip, kTar, kTarGz };

inline void WriteArchive(const std::string& host_path, Kind kind,
                         const std::vector<Member>& members) {
  struct archive* writer = archive_write_new();
  switch (kind) {
    case Kind::kZip:
      archive_write_set_format_zip(writer);
      break;
    case Kind::kZipEncrypted:
      archive_write_set_format_zip(writer);
      archive_write_set_options(writer, "zip:encryption=zipcrypt");
      archive_write_set_passphrase(writer, "geheim");
      break;
    case Kind::kSevenZip:
      archive_write_set_format_7zip(writer);
      break;
    case Kind::kTar:
      archive_write_set_format_pax_restricted(writer);
      break;
    case Kind::kTarGz:
      archive_write_set_format_pax_restricted(writer);
      archive_write_add_filter_gzip(writer);
      break;
  }
  ASSERT_EQ(archive_write_open_filename(writer, host_path.c_str()), ARCHIVE_OK);
  for (const Member& member : members) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.name.c_str());
    archive_entry_set_mtime(entry, 1700000000, 0);
    const size_t size = member.repeated > 0 ? member.repeated : member.bytes.size();
    if (member.link) {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, member.bytes.c_str());
      archive_entry_set_perm(entry, 0777);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    }
    ASSERT_EQ(archive_write_header(writer, entry), ARCHIVE_OK)
        << archive_error_string(writer);
    if (!member.link) {
      for (size_t written = 0; written < size;) {
        const size_t piece = std::min(member.bytes.size(), size - written);
        ASSERT_GT(archive_write_data(writer, member.bytes.data(), piece), 0);
        written += piece;
      }
    }
    archive_entry_free(entry);
  }
  ASSERT_EQ(archive_write_close(writer), ARCHIVE_OK);
  archive_write_free(writer);
}

// CRC-16 as LHA keeps it (polynomial A001h, reflected, starting at 0).
inline uint16_t LhaCrc(std::string_view bytes) {
  uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

// An LHA archive of level-0 headers and stored members, as LHA 2 for DOS
// wrote them.
inline std::string LhaArchive(const std::vector<Member>& members) {
  std::string out;
  auto le = [](std::string* to, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *to += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (const Member& member : members) {
    std::string header = "-lh0-";
    le(&header, static_cast<uint32_t>(member.bytes.size()), 4);  // packed
    le(&header, static_cast<uint32_t>(member.bytes.size()), 4);  // original
    le(&header, 0x5A215C00, 4);  // a DOS date and time in 2025
    header += '\x20';            // archive attribute
    header += '\0';              // header level 0
    header += static_cast<char>(member.name.size());
    header += member.name;
    le(&header, LhaCrc(member.bytes), 2);
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    out += static_cast<char>(header.size());
    out += static_cast<char>(sum & 0xFF);
    out += header;
    out += member.bytes;
  }
  out += '\0';
  return out;
}

inline void WriteBytes(const std::string& host_path, std::string_view bytes) {
  std::ofstream(host_path, std::ios::binary) << bytes;
}

}  // namespace areas_test
