/*
 * Finds a user's entry files in a folder, decides which names count, puts them in order and makes
 * the text shown for each. The data prefix is split into a folder and a name start, the folder's
 * raw directory records are read in batches, and each record is sifted by name and then by file
 * type. Sorting waits until the folder has been read. Restored copies, marked by a tilde and a
 * number, are judged and dated through the name they were copied from.
 */
#include "find/entrylist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/settings.h"
#include "platform/asciicase.h"
#include "platform/posixfile.h"
#include "platform/textcodec.h"

namespace {

// A file name's UTF-8 as Windows-1252 text the list can show.
std::string ReadableText(std::string_view bytes) {
  // Decoded first, so that one control character gives one '?' however many bytes it takes.
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  for (QChar& c : text)
    if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
  return ToWin1252(text);
}

// Whether a listed file is a regular one, from its record when that says.
bool IsRegularFile(int dirFd, const char* file, unsigned char type) {
  // Some file systems report DT_UNKNOWN, and only then is a system call spent on the type.
  // AT_SYMLINK_NOFOLLOW keeps both ways alike: a symbolic link is never a regular file.
  if (type == DT_REG) return true;
  if (type != DT_UNKNOWN) return false;
  struct stat st;
  return ::fstatat(dirFd, file, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Bytes of directory records read at a time: about a hundred entry names.
constexpr size_t kBatchBytes = 4096;

}  // namespace

void SplitDataPrefix(std::string_view prefix, std::string& folder, std::string& start) {
  const size_t slash = prefix.rfind('/');
  if (slash == std::string_view::npos) {
    folder = "./";
    start = std::string(prefix);
  } else {
    // In "/data/x" the last slash is at 5, so the folder takes characters 0 to 5 and start begins
    // at 6.
    folder = std::string(prefix.substr(0, slash + 1));
    start = std::string(prefix.substr(slash + 1));
  }
}

namespace {
constexpr char kCopyMark = '~';
constexpr std::string_view kChestStem = "chest";

// The page a restored copy stands beside and the copy's number ("2" of "030595~2.abc").
bool SplitRestoredCopy(std::string_view name, std::string& original, std::string_view& number) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  // The last tilde before the dot counts, so "a~1~2.abc" is copy 2 of "a~1.abc".
  const size_t mark = name.substr(0, dot).rfind(kCopyMark);
  if (mark == std::string_view::npos) return false;
  // A view into name, valid only as long as the caller's text. In "030595~2.abc" the mark is at 6
  // and the dot at 8, which leaves the one character at 7.
  number = name.substr(mark + 1, dot - mark - 1);
  // With no leading zero, each copy number has a single spelling; "~0" and "~01" are not copy
  // marks.
  if (number.empty() || number.size() > 5 || number[0] == '0') return false;
  for (char c : number)
    if (c < '0' || c > '9') return false;
  original = std::string(name.substr(0, mark)) + std::string(name.substr(dot));
  return true;
}

bool IsChestName(std::string_view name) {
  return EqualIgnoringAsciiCase(name.substr(0, name.find('.')), kChestStem);
}

}  // namespace

// SplitRestoredCopy undoes this for a name with a dot and n from 1 to 99999.
std::string RestoredCopyName(std::string_view name, int n) {
  const size_t dot = name.find('.');
  std::string copy(name.substr(0, dot));
  copy += kCopyMark;
  copy += std::to_string(n);
  if (dot != std::string_view::npos) copy += name.substr(dot);
  return copy;
}

bool OriginalOfRestoredCopy(std::string_view name, std::string& original) {
  std::string_view number;
  return SplitRestoredCopy(name, original, number);
}

bool IsListedName(std::string_view fileName, std::string_view id) {
  std::string original;
  // The mark can make the stem longer than kMaxStem, so the original is judged instead. The
  // recursion ends because each round takes away a tilde and its digits. Copies of the chest are
  // admitted here, since the last line refuses the chest itself.
  if (OriginalOfRestoredCopy(fileName, original)) {
    if (IsChestName(original) &&
        EqualIgnoringAsciiCase(std::string_view(original).substr(original.find('.') + 1), id))
      return true;
    return IsListedName(original, id);
  }
  const size_t dot = fileName.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > entrylist::kMaxStem) return false;
  if (fileName.find('.', dot + 1) != std::string_view::npos) return false;
  // An empty ID admits nothing; otherwise it would match a name that ends in its dot.
  if (!EqualIgnoringAsciiCase(fileName.substr(dot + 1), id) || id.empty()) return false;
  if (fileName.find('/') != std::string_view::npos || !UsablePath(std::string(fileName)))
    return false;
  return !EqualIgnoringAsciiCase(fileName.substr(0, dot), kChestStem);
}

bool ReadFolderBatches(int dirFd, const std::function<void(TFolderBatch&&)>& take) {
  // A batch that take leaves where it is is read into again.
  TFolderBatch batch;
  for (;;) {
    // Back to full size, since the last round cut it to the bytes read or take moved it away.
    batch.records.resize(kBatchBytes);
    ssize_t n;
    do n = ::getdents64(dirFd, batch.records.data(), batch.records.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    if (n == 0) return true;
    // TakeEntryNames finds the end of the records by this size.
    batch.records.resize(static_cast<size_t>(n));
    take(std::move(batch));
  }
}

void TakeEntryNames(const TFolderBatch& batch, int dirFd, std::string_view start,
                    std::string_view id, const std::function<void(std::string_view)>& take) {
  for (size_t at = 0; at + offsetof(dirent64, d_name) < batch.records.size();) {
    const auto* e = reinterpret_cast<const dirent64*>(batch.records.data() + at);
    // A record of length 0 would keep the loop at the same place forever.
    if (e->d_reclen == 0) break;
    at += e->d_reclen;
    const std::string_view file(e->d_name);
    // With the start "x", "x030595.abc" goes on as "030595.abc"; a file called just "x" is passed
    // over, as no name would be left.
    if (file.size() <= start.size() || file.substr(0, start.size()) != start) continue;
    const std::string_view name = file.substr(start.size());
    // The name is tested first because the type may cost a system call.
    if (IsListedName(name, id) && IsRegularFile(dirFd, e->d_name, e->d_type)) take(name);
  }
}

bool VisitEntryNames(std::string_view dataDirectory, std::string_view id,
                     const std::function<void(std::string&&)>& take) {
  std::string folder, start;
  SplitDataPrefix(dataDirectory, folder, start);
  const TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  // When reading fails midway the result is false, but names already handed to take are not called
  // back.
  return ReadFolderBatches(dir.get(), [&](TFolderBatch&& batch) {
    // The view points into a batch whose memory is used again, so each name is copied.
    TakeEntryNames(batch, dir.get(), start, id,
                   [&](std::string_view name) { take(std::string(name)); });
  });
}

void SortInListOrder(std::vector<std::string>& names) {
  // File-name order of the lower-case names; two names that differ only in case
  // keep a fixed order between them. The first eight bytes of a lower-case name,
  // taken as one number, settle nearly every comparison; only names that share
  // them are compared whole.
  struct TKeyed {
    uint64_t head;
    size_t index;
  };
  std::vector<TKeyed> keyed(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    // The first character lands in the highest byte, so comparing numbers compares text. Missing
    // bytes count as 0, which puts "ab" before "abc".
    uint64_t head = 0;
    for (size_t k = 0; k < sizeof head; ++k)
      head = head << 8 | (k < names[i].size() ? static_cast<unsigned char>(AsciiLower(names[i][k])) : 0);
    keyed[i] = {head, i};
  }
  auto before = [&names](const TKeyed& a, const TKeyed& b) {
    if (a.head != b.head) return a.head < b.head;
    const std::string& x = names[a.index];
    const std::string& y = names[b.index];
    for (size_t k = sizeof a.head; k < std::min(x.size(), y.size()); ++k) {
      const auto cx = static_cast<unsigned char>(AsciiLower(x[k]));
      const auto cy = static_cast<unsigned char>(AsciiLower(y[k]));
      if (cx != cy) return cx < cy;
    }
    if (x.size() != y.size()) return x.size() < y.size();
    // Names equal but for case are ordered by their bytes, as std::sort keeps no order between
    // equals.
    return x < y;
  };
  std::sort(keyed.begin(), keyed.end(), before);
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // Strings may be moved out only now, because the comparison reads them through names.
  for (const TKeyed& k : keyed) sorted.push_back(std::move(names[k.index]));
  names = std::move(sorted);
}

std::vector<std::string> ListEntryNames(std::string_view dataDirectory, std::string_view id) {
  std::vector<std::string> names;
  VisitEntryNames(dataDirectory, id, [&names](std::string&& name) { names.push_back(std::move(name)); });
  SortInListOrder(names);
  return names;
}

std::string EntryDateText(std::string_view name, int pivot) {
  std::string original;
  std::string_view number;
  // "030595~2.abc" becomes the text of "030595.abc" followed by " (restored 2)". A copy of a copy
  // collects both endings.
  if (SplitRestoredCopy(name, original, number)) {
    std::string text =
        IsChestName(original) ? std::string(kChestDateText) : EntryDateText(original, pivot);
    text += number == "1" ? " (restored)" : " (restored " + std::string(number) + ")";
    return text;
  }
  pivot = CorrectBaseDate(pivot);
  if (IsWellFormedEntryName(name, pivot)) return FormatEntryDate(name, pivot);
  return ReadableText(name.substr(0, name.find('.'))) + " (no date)";
}

TEntryLine MakeEntryLine(std::string_view name, int pivot) {
  return TEntryLine{EntryDateText(name, pivot), std::string(name)};
}

std::vector<TEntryLine> FillEntryList(const TDiaryUser& user) {
  std::vector<std::string> names = ListEntryNames(user.DataDirectory, user.Id);
  std::vector<TEntryLine> lines;
  lines.reserve(names.size());
  for (std::string& name : names) {
    // Made before the name is moved into the line, which would leave nothing to read.
    std::string dateText = EntryDateText(name, user.BaseDate);
    lines.push_back(TEntryLine{std::move(dateText), std::move(name)});
  }
  return lines;
}

bool IsWellFormedEntryName(std::string_view name, int pivot) {
  // Six digits, the dot and at least one character of extension make 8.
  if (name.size() < entrylist::kMaxStem + 2 || name[entrylist::kMaxStem] != '.') return false;
  for (size_t i = 0; i < entrylist::kMaxStem; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  const TEntryDate d = ParseEntryName(name, pivot);
  // The month is checked first, so DaysInMonth is asked only about months 1 to 12.
  if (d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > DaysInMonth(d.Month, d.Year))
    return false;
  // The date must give this very name back.
  const std::string back = MakeEntryName(d, name.substr(entrylist::kMaxStem + 1));
  return back == name;
}

TPageIdentity EntryPageByName(std::string_view name, const TDiaryUser& user) {
  TPageIdentity page = PageByEntryName(name, user.Name, user.DataDirectory, user.BaseDate);
  // The pivot is corrected here because IsWellFormedEntryName uses it as given. A restored copy
  // fails this test too, having a tilde where the dot should be, and so opens without a date.
  if (!IsWellFormedEntryName(name, CorrectBaseDate(user.BaseDate))) {
    page.OpenDate = TEntryDate{};
    page.Title = EntryTitle(user.Name, EntryDateText(name, user.BaseDate));
  }
  return page;
}

TPageIdentity SearchResultPage(const TEntryLine& line, const TDiaryUser& user) {
  TPageIdentity page = EntryPageByName(line.name, user);
  page.Title = line.dateText;
  return page;
}
