/*
 * Makes backup archives and checks them. MakeBackup reads the settings once, gathers the data
 * files on several threads, builds the list of contents and the zip in memory, and writes that
 * under a temporary name. It then runs the file through ReadBackupFile, and so through ReadBackup,
 * and renames it only when the list read back equals the one it made. ReadBackup works from cheap
 * checks to costly ones: names, then the list, then sizes, then unpacking and sums.
 */
#include "keep/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <map>
#include <thread>

#include "data/settings.h"
#include "keep/diaryfiles.h"
#include "keep/keepmessages.h"
#include "platform/parallel.h"
#include "platform/posixfile.h"
#include "platform/profile.h"
#include "platform/safefile.h"
#include "resources/strings.h"

namespace {

// Threads that read, sum and unpack at once.
constexpr size_t kMaxThreads = 8;
// Files a thread takes at a time.
constexpr size_t kChunk = 16;

// The child's section alone, as a settings file of its own.
std::string SectionText(std::string_view content, std::string_view id) {
  // An id without entries still gives its header line; with one entry k=v, the id abc gives
  // "[abc]", a line break, "k=v" and a line break.
  std::string text = "[" + std::string(id) + "]\r\n";
  for (const auto& [key, value] : profile_text::SectionEntries(content, id)) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
  }
  return text;
}

// Reads a data file whole; a file that went away since the folder was listed is
// no longer part of the diary and is left out.
enum class TGather { Read, Gone, Failed };
TGather ReadDataFile(const std::string& path, std::string& bytes) {
  if (ReadSmallFile(AT_FDCWD, path, static_cast<long>(keep::kMaxMemberBytes), bytes))
    return TGather::Read;
  // errno is looked at only after lstat has failed, so it is lstat's own. As lstat does not follow
  // links, a link whose target is gone counts as Failed, not Gone.
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT ? TGather::Gone : TGather::Failed;
}

TBackupOutcome Failed(std::string why) {
  TBackupOutcome out;
  out.why = std::move(why);
  return out;
}

}  // namespace

std::string WriteFailureReason(int error, std::string_view path) {
  switch (error) {
    // A file over the size limit and a used-up quota are told as a full disk; this message takes
    // no path.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FormatString(keep::kMsgDiskFull, {});
    case EROFS: return FormatString(keep::kMsgReadOnly, {path});
    default: return FormatString(keep::kMsgCannotWrite, {path});
  }
}

std::string SuggestedBackupName(std::string_view childName, int year, int month, int day) {
  std::string name;
  // Bytes are compared unsigned, so those above 127, as in UTF-8 letters, are kept. Blanks and
  // dots are then cut from both ends: "A/B. " becomes "AB", and with 2027, 1, 2 the result is "AB
  // 2027-01-02.zip".
  for (char c : childName)
    if (static_cast<unsigned char>(c) >= ' ' && std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos)
      name += c;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  while (!name.empty() && (name.front() == ' ' || name.front() == '.')) name.erase(0, 1);
  // Reached by an empty name and by one made up only of dropped characters, blanks and dots.
  if (name.empty()) name = "Diary";
  char date[32];
  std::snprintf(date, sizeof date, " %04d-%02d-%02d.zip", year, month, day);
  return name + date;
}

bool ReadBackup(std::string_view zip, TBackupContents& contents, std::string& why) {
  // Emptied first and filled only after the last check, so every failure leaves contents empty.
  contents = TBackupContents{};
  TArchiveReader reader;
  if (!reader.Open(zip, why)) return false;
  const std::vector<TArchiveEntry>& entries = reader.Entries();

  // The keys are views of the names inside the reader's entries, so the map must not outlive the
  // reader.
  std::map<std::string_view, size_t> index;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TArchiveEntry& e = entries[i];
    if (!IsPlainMemberName(e.name) || !e.plainFile) {
      why = FormatString(keep::kMsgForeignMember, {e.name});
      return false;
    }
    // emplace refuses a name already present; two members of one name would leave it open which of
    // them the list means.
    if (!index.emplace(e.name, i).second) {
      why = FormatString(keep::kMsgDamaged, {e.name});
      return false;
    }
  }

  const auto list = index.find(keep::kManifestName);
  std::string text;
  // The size in the archive's directory is checked before Read, so an oversized list is never
  // unpacked.
  if (list == index.end() || entries[list->second].size > keep::kMaxManifestBytes ||
      !reader.Read(list->second, entries[list->second].size, text)) {
    why = FormatString(keep::kMsgNotBackup, {});
    return false;
  }
  TManifest manifest;
  if (!ParseManifest(text, manifest, why)) return false;
  // The list does not name itself, so three listed members mean four in the archive. When the
  // counts differ but every member is listed, the loop finds nothing and the lookup below reports
  // the missing one.
  if (manifest.entries.size() + 1 != entries.size()) {
    // A member the list does not name.
    for (const TArchiveEntry& e : entries) {
      bool listed = e.name == keep::kManifestName;
      for (const TManifestEntry& m : manifest.entries) listed = listed || m.name == e.name;
      if (!listed) {
        why = FormatString(keep::kMsgForeignMember, {e.name});
        return false;
      }
    }
  }

  std::vector<size_t> at(manifest.entries.size());
  uint64_t total = 0;
  for (size_t i = 0; i < manifest.entries.size(); ++i) {
    const TManifestEntry& m = manifest.entries[i];
    const auto found = index.find(m.name);
    // Sizes are added up before anything is unpacked. Sixteen members of 64 MiB make exactly the 1
    // GiB allowed; one more byte is refused. A size large enough to wrap the sum already fails the
    // limit for a single member.
    total += m.size;
    if (found == index.end() || m.size > keep::kMaxMemberBytes || total > keep::kMaxArchiveBytes) {
      why = FormatString(found == index.end() ? keep::kMsgDamaged : keep::kMsgTooLarge, {m.name});
      return false;
    }
    at[i] = found->second;
  }

  // Summing is most of the time a check takes, so a few threads share it; the
  // members are unpacked first by the one reader (a reader of its own for each
  // thread would read the archive's whole directory again for each).
  std::vector<TArchiveMember> members(manifest.entries.size());
  // One char for each member, not vector<bool>, whose packed bits could not be written by several
  // threads at once.
  std::vector<char> sound(members.size(), 0);
  for (size_t i = 0; i < members.size(); ++i) {
    members[i].name = manifest.entries[i].name;
    sound[i] = reader.Read(at[i], manifest.entries[i].size, members[i].bytes);
  }
  RunChunked(members.size(), kChunk, ThreadsFor(members.size(), 256, kMaxThreads), TFiles::Shared,
             [&](TChunks& chunks) {
               // A member that failed to unpack skips the sum and stays unsound.
               for (size_t from, to; chunks.Next(from, to);)
                 for (size_t i = from; i < to; ++i)
                   sound[i] = sound[i] && Sha256Hex(members[i].bytes) == manifest.entries[i].sha256;
             });
  // Going through the flags in list order names the first damaged member, whichever thread came
  // upon it.
  for (size_t i = 0; i < members.size(); ++i)
    if (!sound[i]) {
      why = FormatString(keep::kMsgDamaged, {manifest.entries[i].name});
      return false;
    }
  contents.manifest = std::move(manifest);
  contents.members = std::move(members);
  return true;
}

bool ReadBackupFile(const std::string& path, TBackupContents& contents, std::string& why) {
  contents = TBackupContents{};
  struct stat st;
  // stat follows links, so a link to a regular file is accepted, while a folder or a device is
  // refused before any read.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = FormatString(keep::kMsgCannotOpen, {path});
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > keep::kMaxArchiveBytes) {
    why = FormatString(keep::kMsgTooLarge, {});
    return false;
  }
  std::string zip;
  if (!ReadSmallFile(AT_FDCWD, path, static_cast<long>(keep::kMaxArchiveBytes), zip)) {
    why = FormatString(keep::kMsgCannotOpen, {path});
    return false;
  }
  return ReadBackup(zip, contents, why);
}

TBackupOutcome MakeBackup(const TBackupRequest& request, const TProfile& settings,
                          const std::string& archivePath, const TBackupProgress& progress) {
  // Read once: the settings member and the choice of owners below both come from this same text.
  std::string content;
  if (!settings.ReadWhole(content)) return Failed(FormatString(keep::kMsgNoSettings, {settings.Path()}));

  std::vector<TArchiveMember> members;
  members.push_back({std::string(keep::kSettingsName),
                     request.childId.empty() ? content : SectionText(content, request.childId)});

  TBackupOutcome out;
  // Every child: each one the settings file knows, with the password check the
  // pages need to open.
  const std::vector<std::string> names =
      DiaryFileNames(request.dataDirectory, [&](const std::string& owner) {
        return request.childId.empty() ? profile_text::Lookup(content, owner, settings::kPassword).has_value()
                                       : owner == request.childId;
      });
  // Reading and summing thousands of small files is shared by a few threads,
  // each with descriptors of its own; this one tells the progress.
  std::vector<TArchiveMember> files(names.size());
  std::vector<TManifestEntry> entries(names.size());
  // Failed is the starting value, so a file that no thread got to would stop the backup instead of
  // being left out unnoticed.
  std::vector<TGather> gathered(names.size(), TGather::Failed);
  std::atomic<size_t> done{0};
  const std::thread::id caller = std::this_thread::get_id();
  RunChunked(names.size(), kChunk, ThreadsFor(names.size(), 128, kMaxThreads), TFiles::Own,
             [&](TChunks& chunks) {
               // All threads count in done, but only the calling thread reports, so progress is
               // never called from two threads at once.
               const bool tells = progress && std::this_thread::get_id() == caller;
               for (size_t from, to; chunks.Next(from, to);)
                 for (size_t i = from; i < to; ++i) {
                   files[i].name = names[i];
                   gathered[i] = ReadDataFile(request.dataDirectory + names[i], files[i].bytes);
                   if (gathered[i] == TGather::Read) entries[i] = MakeEntry(names[i], files[i].bytes);
                   const size_t now = ++done;
                   if (tells) progress(now, names.size());
                 }
             });
  // The caller's last report may come before other threads finish, so the full count is told here.
  if (progress) progress(names.size(), names.size());

  TManifest manifest;
  manifest.childId = request.childId;
  // The settings member is still the front one here; the list goes before it only once it is
  // complete.
  manifest.entries.push_back(MakeEntry(members.front().name, members.front().bytes));
  members.reserve(names.size() + 2);
  for (size_t i = 0; i < names.size(); ++i) {
    switch (gathered[i]) {
      case TGather::Read:
        if (IsScrambledFile(names[i], OwnerOfFile(names[i]))) ++out.pages;
        // Entry and member are added together, so both keep the same order; a file that is gone
        // enters neither.
        manifest.entries.push_back(std::move(entries[i]));
        members.push_back(std::move(files[i]));
        break;
      case TGather::Gone: break;
      case TGather::Failed: return Failed(FormatString(keep::kMsgCannotReadFile, {names[i]}));
    }
  }
  members.insert(members.begin(), {std::string(keep::kManifestName), FormatManifest(manifest)});

  std::string zip, why;
  if (!BuildZip(members, zip, why)) return Failed(why);
  // Frees the unpacked bytes before the read-back below holds a second set of them.
  members.clear();

  // A name of its own beside the archive, so that nothing but a checked archive
  // ever carries the archive's name.
  std::string temp = archivePath + ".part.XXXXXX";
  {
    // mkstemp creates the file and writes the chosen name into temp. Lying beside the archive, it
    // can later be renamed within one file system.
    TFd reserved(::mkstemp(temp.data()));
    if (reserved.get() < 0) return Failed(WriteFailureReason(errno, FolderOf(archivePath)));
  }
  // From here on every failure goes through this, so that the temporary file is removed.
  auto fail = [&temp](std::string reason) {
    ::unlink(temp.c_str());
    return Failed(std::move(reason));
  };
  if (!WriteFileAtomically(temp, zip)) return fail(WriteFailureReason(errno, FolderOf(archivePath)));
  zip.clear();

  TBackupContents back;
  if (!ReadBackupFile(temp, back, why) || back.manifest.childId != manifest.childId ||
      back.manifest.entries != manifest.entries)
    return fail(FormatString(keep::kMsgReadBackFailed, {}));

  // rename replaces an archive already at that path in one step; until then the old one stays
  // untouched.
  if (::rename(temp.c_str(), archivePath.c_str()) != 0)
    return fail(WriteFailureReason(errno, FolderOf(archivePath)));
  SyncFolderOf(archivePath);
  out.ok = true;
  // Counts the settings but not the list itself: ten files gathered give 11.
  out.members = manifest.entries.size();
  return out;
}
