// platform/dos/ owns every look at and change of the host's files: the drive
// table, DOS paths and their resolution, files, text files, directory
// searches and trees, and the DOS error numbers. Its host calls go through
// one door (host.h) with the fault seam for tests in front of it (below).
//
// DOS drives, paths and files over the host file system.
//
// Drives come from CALDERN_DRIVES ("C=/srv/bbs;F=/media/cdrom"); each has a
// host root and a current directory of its own, as DOS keeps one per drive.
// The process never changes its own working directory for the program's
// sake; only a started child gets one. No DOS path leaves its drive's root.
//
// Every operation that can fail gives a DOS error number (0 for success),
// never a raw errno: not found 2 (3 when a directory component is missing),
// ENOTDIR/ENAMETOOLONG/ELOOP 3, EMFILE 4, EACCES/EPERM/EROFS/EEXIST/EISDIR/
// ENOTEMPTY/EBUSY 5, EBADF 6, invalid drive 15, ENOSPC and write EIO 101,
// read EIO 100.
//
// Names are CP437 byte strings on the DOS side and UTF-8 on the host side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// DOS error numbers used here.
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kBadFormat = 11;  // a file that is no program
inline constexpr int kInvalidDrive = 15;
inline constexpr int kLockViolation = 33;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;

// ---- Drive table -------------------------------------------------------

// Parses a CALDERN_DRIVES value and makes it the drive table; an empty value
// gives C=/ alone. On a malformed entry (no letter, no '=', a root that is
// not an absolute existing directory, a letter twice) the table is left as
// it was and `error` names the entry. Empty entries (";;", a closing ';')
// are passed over. Every drive's current directory is its root; the first
// entry is the current drive. Messages are UTF-8, for standard error.
bool ConfigureDrives(std::string_view table_text, std::string* error);
// ConfigureDrives from the environment variable CALDERN_DRIVES.
bool ConfigureDrivesFromEnvironment(std::string* error);
// Takes the start drive and directory from the host working directory: the
// drive whose root is its deepest ancestor. None: false (the caller ends
// with status 15 and the message).
bool StartInHostDirectory(std::string* error);
// Forgets every drive (for tests).
void Reset();

// One operation of the sysop's: a menu choice, a caldern-areas command, an
// import. While one is open, a directory read to find a name in another
// case answers the next look-ups in it until the program itself writes
// there or the outermost scope closes; outside one, every such look-up
// reads the directory again. Scopes nest.
class OperationScope {
 public:
  OperationScope();
  ~OperationScope();
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
};

// A drive is a closed room: a path whose links lead out of its drive's root
// is refused (5), and a directory search leaves such an entry out. The one
// drive made trusted here (the drive that holds MaxDir; 0 or a letter that
// names no drive: none) is the sysop's own, and its links are followed
// wherever they lead, as file areas on other storage are common. A new
// drive table trusts no drive. On every drive, creating a file never writes
// through a link that stands at its name (5).
void TrustDrive(char letter);
// Whether a path is refused because a link among its names leads off a drive
// that is not trusted: what such a refusal (5) is to be told as. False for a
// path that is not there, that stays on its drive, or on the trusted drive.
bool LeadsOffDrive(std::string_view path);

bool DriveExists(char letter);  // letter A..Z, either case
char CurrentDrive();            // 'A'..'Z'; 0 when no drive is configured
int SelectDrive(char letter);   // 0 or 15

// The current directory of a drive (0 = the current drive) as DOS reports
// it: "C:\" at the root, else "C:\MAX\FILE" without a closing backslash,
// each name spelled as the host spells it. "" for a drive that is not mapped.
std::string CurrentDirectory(char drive = 0);

// DOS ChDir: a drive letter and colon in front also select that drive; a
// drive letter and colon alone only select it. A directory that does not
// exist (or a file, or an empty path) is error 3; an unknown drive 15. A
// failed change changes nothing.
int ChangeDirectory(std::string_view path);

// ---- Paths ---------------------------------------------------------------

// Normalises a DOS path to its absolute form "X:\A\B" (the root is "X:\"):
// the drive letter (or the current drive), '/' taken as '\', joined to that
// drive's current directory when relative, empty components and "." folded,
// ".." folded, ".." at the root staying at the root. Letters keep their case.
// Gives false when the drive names no drive.
bool Normalise(std::string_view path, std::string* absolute);

// Resolves an existing DOS path to its host path, one component at a time:
// the exact name first, else a case-insensitive match (ASCII and the CP437
// letters), the byte-wise smallest of several. A missing directory component
// is 3, a missing last component 2, an unknown drive 15.
int Resolve(std::string_view path, std::string* host_path);
// Resolves a path for creating its last component: the directories must
// exist; an existing name that differs only in case is reused, else the
// name as given. A name DOS could not create (control characters, the
// wildcards, one of "*:<>?|) is error 3.
int ResolveForCreate(std::string_view path, std::string* host_path);
// The host directory of a drive's current directory (0 = current drive).
std::string HostCurrentDirectory(char drive = 0);
// The DOS path of a host path that lies under a drive root (the drive whose
// root is its deepest ancestor); false when no drive holds it or the name
// cannot be written in CP437.
bool DosPathOfHost(std::string_view host_path, std::string* dos_path);

// The place of a run-time error report: the operation, a blank and the
// path in its absolute DOS form ("Create C:\MAX\CALDERN.PAR"); the path as
// given when it names no drive.
std::string PlaceOf(std::string_view operation, std::string_view path);
// The same for a file opened or created here: its absolute DOS form as the
// open took it, so that a report looks at the path no more.
struct File;
std::string PlaceOf(std::string_view operation, const File& file);

// ---- Free space ----------------------------------------------------------

// Available bytes of a drive (0 = current drive), capped at 2,147,483,647;
// -1 for a drive that is not mapped.
int64_t FreeBytes(char drive);

// ---- Files ---------------------------------------------------------------

// What an open DOS file carries; File below owns it.
struct FileState {
  int fd = -1;
  std::string path;  // the DOS path as given, for error reports
  // Set by OpenForAppend when the file's last line has no line end: the
  // next block then begins with CR LF, so that it is not glued to that line.
  bool line_open = false;
  // The line end AppendBlock writes: set by OpenForAppend to the first line
  // end in the file, CR LF for a file that has none yet and for a new one.
  std::string_view line_end = "\r\n";
  // A replacement being written (CreateReplacement): the host paths of the
  // temporary and of the target it is renamed over.
  std::string temporary;
  std::string target;
  // The host path and the absolute DOS path it was opened by, for telling
  // that the path names another file now (AppendBlock).
  std::string host;
  std::string absolute;
  bool locked = false;  // LockFile holds its lock
  // A replacement written as an unnamed file (no temporary): it takes the
  // target's name only when committed.
  bool unnamed = false;
  // The open file's identity (device, inode) from the open's fstat: what
  // the path must still name for AppendBlock to write here (0, 0: unknown).
  uint64_t device = 0, inode = 0;
  // What AppendBlock left while the lock is held: the file's size then and
  // its last bytes (up to 130), so that the next block under the same lock
  // needs no look at the tail. known_end -1: not known.
  int64_t known_end = -1;
  std::string known_tail;
};

// An open DOS file. Opened through the functions below, it owns its
// descriptor: Close closes it where the program means to (and tells a
// failing close); what is still open when the File goes is closed then, a
// replacement's temporary removed, without a word and without ending the
// program, also when a run-time error ends the process. Moved, never copied:
// a moved-from File holds nothing.
struct File : FileState {
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();
};

// Opening existing files: only regular files are files to DOS; a directory,
// device, pipe or socket is error 5.
int OpenForReading(std::string_view path, File* file);
int OpenReadWrite(std::string_view path, File* file);  // read and write, no creation
int Create(std::string_view path, File* file);  // create or empty; reuses a case variant
// Create without emptying an existing file, for one that is emptied
// (EmptyFile) once its lock is held: another writer may still read it.
int CreateKeeping(std::string_view path, File* file);
int EmptyFile(File& file);
int OpenForAppend(std::string_view path,
                  File* file);  // existing file, positioned at its end
// OpenForAppend positions where the old runtime's Append did: over the
// first 1Ah in the file's last 128 bytes when there is one (a DOS editor's
// end mark), else at the end; AppendBlock drops what stood behind it.
// Reads up to `size` bytes; *got 0 at the end of the file.
int Read(File& file, void* buffer, size_t size, size_t* got);
// Writes in one write(); a disk that cannot take it all is a short write
// (*put < size) with result 0, as DOS reported it, not an error; so is a
// full disk that takes nothing (ENOSPC: *put 0, result 0).
int Write(File& file, const void* data, size_t size, size_t* put);
// Copies the rest of `source` onto `target` inside the kernel, the bytes
// never passing through the program. kNotTaken when the kernel will not
// (another file system on an older kernel, a file system without it, a
// file that says it is empty, any failure): Read and Write go on from where
// it stopped, and a real failure shows there with its place. kTargetFull
// when the disk took less than all.
enum class KernelCopy { kDone, kNotTaken, kTargetFull };
KernelCopy CopyInKernel(File& source, File& target);
int Close(File& file);

// An exclusive lock (flock) on an open file, for the programs of ours that
// write it: 0, or 33 (lock violation) when another holds it and `wait` is
// false. Waiting, a termination signal ends the program. The lock goes with
// UnlockFile or Close.
int LockFile(File& file, bool wait);
int UnlockFile(File& file);

// Appends a block of lines in one write(), so a killed program never leaves
// half a block. Each block goes to the end of the file as it is at that
// moment, under the file's lock (taken for the block unless LockFile holds
// it), so that two writers of ours never lose each other's blocks; a path
// that names another file than the open one (an editor saved it by rename)
// is opened anew first. The block's lines are given ended by CR LF and go out with
// the file's own line end (File::line_end): a LF file stays a LF file.
// After a last line without line end (a file edited by hand) the block
// begins with a line end. A write that fails or comes up short cuts the
// file back to its length before the block and gives the error (101 for a
// short write).
int AppendBlock(File& file, std::string_view bytes);
// The bytes AppendBlock writes for a block: its lines with the file's line
// end, after a line end of their own when the last line has none.
std::string BlockAsAppended(std::string_view line_end, bool line_open,
                            std::string_view bytes);
// For a dry run: where AppendBlock would put the block in the file opened
// by OpenForAppend (what stands behind that position goes), and the bytes
// it would write there. Writes nothing.
int PlanAppend(File& file, std::string_view bytes, int64_t* position, std::string* block);

// ---- Files written whole ------------------------------------------------

// A file is replaced, never written over: the new one is written under a
// hidden temporary name beside it ("." NAME ".~" and the process number, on
// the same file system) and renamed over the old one once whole, so that a
// failure, a signal or a full disk leaves the old file as it was. The
// temporary is locked (flock) while it is written; one that an earlier run
// left behind (killed with SIGKILL) is found unlocked and removed when the
// next replacement of the same file begins. The new file keeps the replaced
// one's permission bits and spelling.

// Opens the temporary for a target that may be absent or a regular file;
// a target that is a link, directory, pipe or device is error 5. With
// `source` (a file open for reading), a target that is that very file, or
// a link to it, gets no temporary: 0 with file->fd still -1, since writing
// it would only copy the file onto itself.
int CreateReplacement(std::string_view target, File* file, const File* source = nullptr);
// Renames the written temporary over its target; on failure (the rename,
// the close) the temporary goes and the old file stays. Closed in any case.
int CommitReplacement(File& file);
// Closes the temporary and removes it: the old file stays.
void DiscardReplacement(File& file);
// Removes every temporary still open (the program ends: a signal or a
// run-time error), so that none is left beside the old file.
void DiscardAllReplacements();
// Removes the temporaries of a target that a killed run left (those no
// live writer holds locked), as the next replacement of it would.
void RemoveStaleReplacements(std::string_view target);

// A whole file written as a replacement: with a sync before the rename, for
// the BBS's settings.
int ReplaceFile(std::string_view path, std::string_view contents);

int DeleteFile(std::string_view path);
// MKDIR: one level. A name that exists in any case is error 5.
int MakeDirectory(std::string_view path);

// Whether two open files are one host file (device and inode of their
// descriptors), whatever paths they were opened by. Gives 0 and sets *same;
// an error when either cannot be looked at (6 for one not open).
int SameFile(const File& a, const File& b, bool* same);
// Whether new files can be made in a directory: 0 and *writable, or 3 when
// it does not exist or is no directory (15 for an unknown drive). Not
// writable: the file system is mounted read-only (a CD-ROM), the
// directory lacks its owner's write bit (read-only as on DOS, for root too)
// or this user may not write to it. With `read_only_volume`, also whether
// the file system is the mounted read-only kind (a CD drive).
int IsWritableDirectory(std::string_view path, bool* writable,
                        bool* read_only_volume = nullptr);
// Whether the file's owner may execute it (the run bit), and setting it.
int IsExecutable(std::string_view path, bool* executable);
int IsExecutable(const File& file, bool* executable);  // an open one: its descriptor
int SetExecutable(std::string_view path, bool executable);

// ---- Directory search ----------------------------------------------------

inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolumeLabel = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kAnyFile = 0x3F;

struct DirectoryEntry {
  std::string name;  // CP437, as the host spells it
  uint8_t attributes;
  int64_t size;
  // The host identity (after symbolic links) of what the entry names, so
  // that a walk over a tree needs no look of its own at each directory.
  uint64_t device = 0;
  uint64_t inode = 0;
};

// FindFirst/FindNext over a pattern "X:\DIR\*.*": DOS wildcard rules (`*.*`
// matches every name, `?` one character, case-insensitive), ordinary files
// always, directories, hidden (dot files) and system entries only when the
// mask asks for them. Host names that cannot be named in CP437 are left out,
// and so are "." and ".." (a tree walk never meets them) and links that lead
// nowhere. Read-only: the owner's write bit is clear; archive: a regular file.
// Sorted by the name upper-cased (a to z only), CP437 byte by byte, exact
// bytes breaking ties. A missing directory is 3; no match is 18 in DOS, here
// 0 with an empty list, as for a pattern with no name after its last '\'.
// Wildcards: '*' any run, '?' exactly one character; as DOS matched name
// and extension apart, "NAME.*" also matches NAME and "*." the names
// without a dot.
int FindEntries(std::string_view pattern, uint8_t attributes,
                std::vector<DirectoryEntry>* entries);
// The names FindEntries gives with mask 0 (ordinary files), in its order,
// without their attributes, sizes and identities: an entry is looked at only
// when the listing does not say it is a regular file (a link, or a file
// system that gives no kinds), so a directory of files costs its listing.
int FindFileNames(std::string_view pattern, std::vector<std::string>* names);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// ---- Text files ----------------------------------------------------------

// Reading follows the old runtime, with every line end a sysop's files
// have: a line ends at CR LF, at CR alone or at LF alone, a byte 1Ah ends
// the file, a field keeps as many leading characters as it holds and the
// rest of the line is skipped, reading past the end gives empty lines.
// The reader owns its file as a File does: moved, never copied.
struct TextReader {
  File file;
  std::string buffer;
  size_t position = 0;
  bool end_of_data = false;  // the host file or a 1Ah byte was reached
  int pending_error = 0;     // a read error met while looking ahead
  std::string line;          // ReadTextLineView's copy of a line across blocks
  // Offsets of the next CR and LF in the block, -1 when not yet looked for.
  long next_cr = -1;
  long next_lf = -1;
};
int OpenText(std::string_view path, TextReader* reader);
// Reads one line, keeping at most `limit` characters.
int ReadTextLine(TextReader& reader, size_t limit, std::string* line);
// The same line as a view into the reader, valid until its next read: no
// copy for a line that lies within one block, for scans of long files.
int ReadTextLineView(TextReader& reader, size_t limit, std::string_view* line);
// Passes over the whole lines already read ahead in which `text` does not
// occur (before any cutting to a field), up to the first line in which it may;
// it reads nothing from the file. A search for a key through a long file then
// reads few lines one by one. Gives the number of lines passed over.
size_t SkipTextLinesWithout(TextReader& reader, std::string_view text);
// True when nothing but the end (or a 1Ah byte) is left. A read error while
// looking ahead counts as the end and is given by the next ReadTextLine or
// by CloseText.
bool TextAtEnd(TextReader& reader);
int CloseText(TextReader& reader);

// ---- Host files outside the drives --------------------------------------

// For caldern-comspec, which looks for programs in the directories of the
// host PATH and keeps a scratch directory of its own: host paths (UTF-8)
// outside the drives, through the same host calls, fault seam and DOS error
// numbers as the drives' files.

// Looks a CP437 name up in a host directory as Resolve looks at each name:
// the exact name first (a link as itself), else a case variant (ASCII and
// the CP437 letters), the byte-wise smallest of several; host names CP437
// cannot show are passed over. An empty directory is the working directory,
// as an empty PATH entry is. 0 and the entry's host path; 2 when there is
// none, or the error of reading the directory.
int FindInHostDirectory(std::string_view host_directory, std::string_view name,
                        std::string* host_path);
// Whether a host path names a regular file (links followed); false also
// when it cannot be looked at.
bool IsRegularHostFile(const std::string& host_path);
// The first `size` bytes of a host file (fewer when it is shorter): 0, or
// the error of opening or reading it.
int ReadHostHead(const std::string& host_path, size_t size, std::string* head);
// A whole host file: 0, or the error of looking at, opening or reading it.
int ReadHostFile(const std::string& host_path, std::string* bytes);
// Creates or empties a host file and writes `bytes` into it: 0, or the
// error (101 for a disk that takes nothing more).
int WriteHostFile(const std::string& host_path, std::string_view bytes);
// A new empty directory NAME-XXXXXX under TMPDIR (else /tmp): 0 and its
// host path, or the error of making it.
int MakeScratchDirectory(std::string_view name, std::string* host_path);
// Removes a host directory and all it holds, as far as the host lets it.
void RemoveHostTree(const std::string& host_path);

// ---- Fault seam for tests ------------------------------------------------

// Which host calls each operation covers: kOpen the opening of an existing
// file, kCreate the creation of a file (ReplaceFile's temporary one too),
// kRead and kWrite the data calls, kClose close and the flush before a
// rename (not a File closing what it still holds as it goes), kStat every
// look at a name, a descriptor or a drive's free space (Resolve, FileExists,
// FreeBytes, the start directory), kChangeDirectory the looks at the target
// of ChangeDirectory, kSearch the reading of a directory and the looks at
// its entries (FindEntries, and a case-insensitive match while resolving),
// kTruncate the cutting back of a file, kChangeMode SetExecutable, kLock the
// taking of a lock (flock).
enum class Operation {
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kClose,
  kDelete,
  kMakeDirectory,
  kChangeDirectory,
  kRename,
  kSearch,
  kStat,
  kTruncate,
  kChangeMode,
  kLock,
};
// Makes the next matching operation (after `skip` successful ones) fail with
// the host errno, as if the host had answered so. A write fault with errno
// ENOSPC and `short_bytes` >= 0 instead takes that many bytes (a disk that
// fills up).
void InjectFault(Operation operation, int host_errno, int skip = 0,
                 long short_bytes = -1);
void ClearFaults();
// Whether an injected fault is still waiting to fire (tests that make each
// call of a run fail in turn stop once a fault is no longer met).
bool FaultsPending();

// The DOS error number for a host errno that an operation met (see the
// table at the top of this header); never the raw errno.
int DosErrorOf(Operation operation, int host_errno);

}  // namespace platform::dos
