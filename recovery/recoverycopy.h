#pragma once
// The recovery copy of unsaved writing: while the open page has changes that are
// not saved, a copy of its text is kept beside the pages, so that a killed
// program, a lost display or a power cut costs no more than the last seconds of
// typing. The copy is the child's alone: named by the child's ID, scrambled with
// the child's key like the page, private like every file. It never replaces a
// page by itself; the child decides at the next log-in. No widgets here.
//
// The file: the line "WRENQUILL RECOVERY", the line of the page's file name
// (relative to the data directory), then the page's text scrambled as a page
// file holds it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace recovery {
// "Wrenquill found writing that was not saved..."
inline constexpr int kMsgFound = 1290;
inline constexpr std::string_view kSuffix = ".recovery";
// A copy is written once typing has paused this long...
inline constexpr int kPauseMs = 2000;
// ...or, while typing goes on without a pause, once this long has passed since
// the changes began.
inline constexpr int kLongestMs = 30000;
}  // namespace recovery

// ".wrenquill-<id>.recovery" in the data folder.
std::string RecoveryPath(std::string_view dataDirectory, std::string_view id);

struct TRecovered {
  std::string pageName;  // the page's file name in the data folder
  std::string text;      // as the page file would hold it, unscrambled
};

// The file's bytes for text on the page pageName.
std::string EncodeRecoveryCopy(std::string_view pageName, std::string text, int16_t key);

// The copy that bytes hold, when they are one whole copy of a page of child id
// (a dated page or the chest) whose text a page can hold.
std::optional<TRecovered> DecodeRecoveryCopy(std::string_view bytes, std::string_view id,
                                             int16_t key);

// Replaces the copy at path atomically. False, with errno, when it was not written.
bool WriteRecoveryCopy(const std::string& path, std::string_view pageName, std::string text,
                       int16_t key);

// The copy of child id at path that is to be offered: whole, of one of the
// child's pages, and newer than that page in the data folder. A copy that is
// older than its page is out of date and goes.
std::optional<TRecovered> FindRecoveryCopy(std::string_view dataDirectory, std::string_view id,
                                           int16_t key);

// Removes the copy; true when none is left.
bool RemoveRecoveryCopy(const std::string& path);

// Keeps the copy of the open page while it has unsaved changes: Changed after
// each change, Discard once the page is saved or its changes are given up. It
// writes a copy when typing pauses, or at the latest kLongestMs after the
// changes began, and only when the text changed since the last copy. The text
// source gives nothing when the page has no unsaved changes after all (a page
// just loaded, say): then the copy goes instead.
class TRecoveryKeeper : public QObject {
  Q_OBJECT
public:
  using TTextSource = std::function<std::optional<std::string>()>;

  TRecoveryKeeper(std::string path, int16_t key, TTextSource text, QObject* parent = nullptr);

  // The page whose changes are kept: its file name in the data folder.
  void SetPage(std::string pageName) { pageName_ = std::move(pageName); }
  // The pause and the longest wait, shorter in tests than kPauseMs and kLongestMs.
  void SetTimes(int pauseMs, int longestMs);
  void Changed();
  void Discard();
  // Writes the copy now when one is due.
  void WriteNow();

  const std::string& Path() const { return path_; }
  // Copies written so far.
  int Written() const { return written_; }

private:
  std::string path_;
  int16_t key_;
  TTextSource text_;
  std::string pageName_;
  QTimer pause_;
  QElapsedTimer since_;  // running while changes wait for a copy
  int longestMs_ = recovery::kLongestMs;
  bool due_ = false;
  int written_ = 0;
};
