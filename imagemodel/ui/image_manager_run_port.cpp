#include "imagemodel/ui/image_manager_run_port.h"

#include <filesystem>
#include <mutex>

#include "imagemodel/image_ephemerides.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/messages.h"

std::vector<RunImageEntry> ImageManagerRunPort::RunEntries() const {
  std::lock_guard lock(manager_.mutex());
  std::vector<RunImageEntry> out;
  out.reserve(manager_.entries().size());
  for (const auto& e : manager_.entries())
    out.push_back({e->path, e->width, e->height, e->obsTime, e->exposure});
  return out;
}

bool ImageManagerRunPort::IsAdding() const {
  return manager_.IsAdding();
}

bool ImageManagerRunPort::HasNewFiles() const {
  return manager_.AddedByHand();
}

void ImageManagerRunPort::SetSessionActive(bool active) {
  platform::RunOnMainThread([&] { manager_.SetSessionActive(active); });
}

void ImageManagerRunPort::ClearPendingAdd() {
  platform::RunOnMainThread([&] { manager_.StopAnimation(); });
}

void ImageManagerRunPort::ClearList() {
  platform::RunOnMainThread([&] { manager_.OnClearList(); });
}

bool ImageManagerRunPort::AddFilesFromFolder(std::string_view folder,
                                             const std::vector<std::string>& names, int) {
  bool started = false;
  platform::RunOnMainThread([&] {
    platform::WindowHandle main =
        manager_.GetParent() ? manager_.GetParent()->GetSafeHwnd() : platform::WindowHandle{};
    started = manager_.AddFilesFromFolder(main, folder, names);
  });
  return started;
}

bool ImageManagerRunPort::AddFolder(std::string_view folder, int step) {
  std::error_code error;
  if (!std::filesystem::is_directory(std::string(folder), error)) return false;
  bool started = false;
  platform::RunOnMainThread([&] {
    if (manager_.IsAdding()) return;
    platform::WindowHandle main =
        manager_.GetParent() ? manager_.GetParent()->GetSafeHwnd() : platform::WindowHandle{};
    started = manager_.AddFolder(main, step, folder);
  });
  return started;
}

void ImageManagerRunPort::PushObjectPositions(std::span<ImgFrame* const> frames) {
  std::lock_guard lock(manager_.mutex());
  ::PushObjectPositions(manager_.entries(), frames);
}

EphemerisList ImageManagerRunPort::EphemerisPoints() const {
  std::lock_guard lock(manager_.mutex());
  return manager_.ephemerides().points;
}

void ImageManagerRunPort::RestoreEphemerisPoints(EphemerisList points) {
  platform::RunOnMainThread([&] { manager_.RestoreEphemerisPoints(std::move(points)); });
}
