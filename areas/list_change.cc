/*
 * Adds a block of lines to a file list, or works out the result without writing it. Both ways read
 * the list through ReadList and let the caller's make turn its bytes into the block, where an
 * empty block means no change. AppendUnderListLock may call make twice, so make must work from the
 * bytes it is given and not count on a single call. PlanListAppend takes no lock.
 */
#include "areas/list_change.h"

#include "fileareas/bbs_layout.h"
#include "fileareas/file_list.h"
#include "fileareas/whole_file.h"
#include "platform/dos/dos.h"

namespace areas {
namespace dos = platform::dos;

namespace {

// The list's bytes, empty for a list that is not there.
int ReadList(const std::string& list_path, std::string* bytes, bool* exists) {
  bytes->clear();
  const int code = fileareas::ReadWholeFile(list_path, bytes);
  *exists = code == dos::kOk;
  // A missing list is no error but an empty one, told apart by *exists; other errors go back to
  // the caller.
  return code == dos::kFileNotFound ? dos::kOk : code;
}

}  // namespace

int AppendUnderListLock(const std::string& list_path, const BlockMaker& make,
                        std::string* place) {
  std::string bytes;
  bool exists = false;
  int code = ReadList(list_path, &bytes, &exists);
  *place = dos::PlaceOf("Read", list_path);
  if (code != dos::kOk) return code;
  // A list that is not there is made only for lines to go in it.
  if (!exists && make(bytes).empty()) return dos::kOk;

  dos::File list;
  const char* operation = "";
  code = fileareas::OpenFileListForAppend(list_path, &list, &operation);
  *place = dos::PlaceOf(operation, list_path);
  if (code != dos::kOk) return code;
  code = dos::LockFile(list, true);
  *place = dos::PlaceOf("Lock", list_path);
  // Read again under the lock: what was added since counts.
  if (code == dos::kOk) code = ReadList(list_path, &bytes, &exists);
  if (code != dos::kOk) return code;
  // The block from before the lock is not reused: if another writer has added the same entries
  // meanwhile, make can now return an empty one and nothing is written.
  const std::string block = make(bytes);
  if (!block.empty()) {
    code = dos::AppendBlock(list, block);
    *place = dos::PlaceOf("Write", list_path);
    if (code != dos::kOk) return code;
  }
  // An error reported only on closing makes the append fail too.
  code = dos::Close(list);
  *place = dos::PlaceOf("Close", list_path);
  return code;
}

int PlanListAppend(const std::string& list_path, const BlockMaker& make,
                   std::string* before, std::string* after) {
  bool exists = false;
  if (int code = ReadList(list_path, before, &exists); code != dos::kOk) return code;
  const std::string block = make(*before);
  if (block.empty()) {
    *after = *before;
    return dos::kOk;
  }
  if (!exists) {
    *after = dos::BlockAsAppended(fileareas::ForUnixPort() ? "\n" : "\r\n", false, block);
    return dos::kOk;
  }
  dos::File list;
  int64_t position = 0;
  std::string appended;
  int code = dos::OpenForAppend(list_path, &list);
  // The new text is the old one up to position plus appended; old bytes from position on are
  // dropped, so the two must be used together.
  if (code == dos::kOk) code = dos::PlanAppend(list, block, &position, &appended);
  dos::Close(list);
  if (code != dos::kOk) return code;
  *after = before->substr(0, static_cast<size_t>(position)) + appended;
  return dos::kOk;
}

}  // namespace areas
