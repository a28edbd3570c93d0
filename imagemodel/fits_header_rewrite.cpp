#include "imagemodel/fits_header_rewrite.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "imagemodel/fits_file.h"
#include "imagemodel/fits_header_edit.h"
#include "platform/atomic_file_writer.h"

namespace {

bool SameCards(std::span<const FitsCard> a, std::span<const FitsCard> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].keyword != b[i].keyword || a[i].value != b[i].value) return false;
  return true;
}

bool HasEndCard(const FitsFile& unit) {
  const FitsCard end{"END     ", ""};
  for (const FitsCard& card : unit.cards())
    if (FitsKeywordMatches(card, end.keyword)) return true;
  return false;
}

// The edited unit still starts the same way, ends only at its own END card and declares the
// same data size.
bool LayoutKept(const FitsFile& original, const FitsFile& edited, bool primary) {
  if (edited.cards().empty() || original.cards().empty()) return false;
  const FitsCard& first = original.cards().front();
  const FitsCard& editedFirst = edited.cards().front();
  if (first.keyword != editedFirst.keyword || first.value != editedFirst.value) return false;
  if (HasEndCard(edited)) return false;
  if (!primary && !edited.HasAxisKeyword()) return false;
  const auto size = edited.UnpaddedDataSize();
  return size && size == original.UnpaddedDataSize();
}

std::int64_t UnitsSize(const FitsFile& file) {
  std::int64_t total = file.headerSize() + static_cast<std::int64_t>(file.data().size());
  for (const FitsFile& unit : file.extensions())
    total += unit.headerSize() + static_cast<std::int64_t>(unit.data().size());
  return total;
}

bool SameData(const FitsFile& a, const FitsFile& b) {
  if (a.extensions().size() != b.extensions().size()) return false;
  if (!std::ranges::equal(a.data(), b.data())) return false;
  for (std::size_t i = 0; i < a.extensions().size(); ++i)
    if (!std::ranges::equal(a.extensions()[i].data(), b.extensions()[i].data())) return false;
  return true;
}

std::vector<unsigned char> FileBytes(const FitsFile& headers, const FitsFile& data) {
  std::vector<unsigned char> bytes;
  headers.WriteHeader(bytes);
  bytes.insert(bytes.end(), data.data().begin(), data.data().end());
  for (std::size_t i = 0; i < data.extensions().size(); ++i) {
    headers.extensions()[i].WriteHeader(bytes);
    const auto unit = data.extensions()[i].data();
    bytes.insert(bytes.end(), unit.begin(), unit.end());
  }
  return bytes;
}

}  // namespace

FitsRewriteResult RewriteFitsHeaders(std::string_view path, const FitsFile& edited) {
  std::error_code error;
  // A link stays a link: the file it names is rewritten.
  const std::string target = std::filesystem::canonical(std::string(path), error).string();
  struct stat info {};
  if (error || ::stat(target.c_str(), &info) != 0) return FitsRewriteResult::kUnreadable;
  FitsFile original;
  // The headers were readable, so a failure here lies in the data units.
  if (!original.Read(target, true)) return FitsRewriteResult::kDataNotKept;
  if (!original.complete() || info.st_size > UnitsSize(original) ||
      edited.extensions().size() != original.extensions().size())
    return FitsRewriteResult::kDataNotKept;
  if (!LayoutKept(original, edited, true)) return FitsRewriteResult::kLayoutChanged;
  for (std::size_t i = 0; i < original.extensions().size(); ++i)
    if (!LayoutKept(original.extensions()[i], edited.extensions()[i], false))
      return FitsRewriteResult::kLayoutChanged;

  AtomicFileWriter writer;
  if (!writer.Open(target) || !writer.Write(FileBytes(edited, original)))
    return FitsRewriteResult::kWriteFailed;
  FitsFile written;
  if (!written.Read(writer.temporaryPath(), true) || !written.complete() ||
      !SameData(original, written))
    return FitsRewriteResult::kLayoutChanged;
  if (!writer.Commit()) return FitsRewriteResult::kWriteFailed;
  return FitsRewriteResult::kSaved;
}

FitsFileEditResult EditFitsFileHeaders(std::string_view path, std::span<const int> headerIndexes,
                                       const FitsHeaderEdit& edit) {
  FitsFileEditResult result;
  FitsFile file;
  if (!file.Read(path, false)) {
    result.result = FitsRewriteResult::kUnreadable;
    return result;
  }
  bool changed = false;
  for (int index : headerIndexes)
    if (FitsFile* unit = FitsHeaderUnit(file, index))
      changed = ApplyEditToHeader(*unit, edit, &result.changedValue) || changed;
  if (changed) result.result = RewriteFitsHeaders(path, file);
  return result;
}

FitsRewriteResult DeleteFitsCards(std::string_view path, int headerIndex,
                                  std::span<const FitsCard> shownCards,
                                  const std::vector<bool>& selected) {
  FitsFile file;
  if (!file.Read(path, false)) return FitsRewriteResult::kUnreadable;
  FitsFile* unit = FitsHeaderUnit(file, headerIndex);
  if (!unit || !SameCards(unit->cards(), shownCards)) return FitsRewriteResult::kHeaderChanged;
  std::vector<FitsCard> kept;
  for (std::size_t i = 0; i < unit->cards().size(); ++i)
    if (i >= selected.size() || !selected[i]) kept.push_back(unit->cards()[i]);
  if (kept.size() == unit->cards().size()) return FitsRewriteResult::kUnchanged;
  ReplaceFitsCards(*unit, std::move(kept));
  return RewriteFitsHeaders(path, file);
}

std::string FitsRewriteMessage(FitsRewriteResult result, std::string_view path) {
  const char* format = nullptr;
  switch (result) {
    case FitsRewriteResult::kSaved:
    case FitsRewriteResult::kUnchanged:
      return {};
    case FitsRewriteResult::kUnreadable:
      format = "Unable to open '%s' for reading";
      break;
    case FitsRewriteResult::kLayoutChanged:
      format = "'%s' was not rewritten: the edit would change how its data units are read";
      break;
    case FitsRewriteResult::kDataNotKept:
      format = "'%s' was not rewritten: its data could not be carried over unchanged";
      break;
    case FitsRewriteResult::kWriteFailed:
      format = "Unable to write '%s'; the file was left as it was";
      break;
    case FitsRewriteResult::kHeaderChanged:
      format = "'%s' changed since its header was shown; no card was deleted";
      break;
  }
  const std::string name(path);
  const int length = std::snprintf(nullptr, 0, format, name.c_str());
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, name.c_str());
  return text;
}
