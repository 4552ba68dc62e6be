/*
 * Reads the description member of an archive, named by path or open as standard input, and turns
 * it into list lines. Both readers use the same member names and size limit and hand a successful
 * read to DescriptionOf, which maps the member's state to a DescriptionFound.
 */
#include "areas/archive_description.h"

#include "fileareas/description_lines.h"
#include "platform/archive/archive_member.h"
#include "platform/dos/dos.h"

namespace areas {
namespace archive = platform::archive;

namespace {

// Far more than the list line takes, so that leading art or blank lines
// still leave a description; a bigger member is cut here.
constexpr size_t kMemberLimit = size_t{16} << 10;

const std::vector<std::string> kMembers = {"FILE_ID.DIZ", "DESC.SDI"};

std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

ArchiveDescription DescriptionOf(const archive::Member& member) {
  ArchiveDescription description;
  switch (member.read) {
    case archive::MemberRead::kFound:
      description.lines = fileareas::CleanDescription(member.bytes);
      // A member that cleans down to no lines stays kNone with no member name, so kText always
      // comes with lines.
      if (!description.lines.empty()) {
        description.found = DescriptionFound::kText;
        description.member = Upper(member.name);
      }
      break;
    case archive::MemberRead::kAbsent:
      break;
    case archive::MemberRead::kNotArchive:
      description.found = DescriptionFound::kNotArchive;
      break;
    case archive::MemberRead::kDamaged:
      description.found = DescriptionFound::kDamaged;
      break;
  }
  return description;
}

}  // namespace

int ReadArchiveDescription(std::string_view dos_path, ArchiveDescription* description) {
  archive::Member member;
  // On an error the old content is still replaced, by kNone without lines; EntryMaker::Described
  // ignores the code and relies on that.
  const int code = archive::ReadTopLevelMember(dos_path, kMembers, kMemberLimit, &member);
  *description =
      code == platform::dos::kOk ? DescriptionOf(member) : ArchiveDescription{};
  return code;
}

int ReadInputDescription(ArchiveDescription* description) {
  archive::Member member;
  const int code = archive::ReadInputMember(kMembers, kMemberLimit, &member);
  *description =
      code == platform::dos::kOk ? DescriptionOf(member) : ArchiveDescription{};
  // Zero does not promise a description: a damaged archive, or input that is none, shows only in
  // `found`.
  return code;
}

}  // namespace areas
