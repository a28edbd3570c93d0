#pragma once
// A loopback stand-in for the online compute service: every upload is kept as its parts in the
// order sent and named request 42-key; the queue and done answers follow the lists set,
// and the result answer is the bytes set.

#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/zip_file.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace varnu::test {

struct UploadedPart {
  std::string name, filename, value;
};

struct Upload {
  std::string contentType;
  std::vector<UploadedPart> parts;  // in the order sent

  const UploadedPart* Part(std::string_view name) const {
    for (const UploadedPart& p : parts)
      if (p.name == name) return &p;
    return nullptr;
  }
  std::string Field(std::string_view name) const {
    const UploadedPart* p = Part(name);
    return p ? p->value : "<missing>";
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const UploadedPart& p : parts) names.push_back(p.name);
    return names;
  }
};

class FakeComputeService {
 public:
  FakeComputeService() {
    auto& s = loop_.server();
    s.Post("/upload_request_findorb.php",
           [this](const httplib::Request& req, auto& res, const httplib::ContentReader& reader) {
             Upload upload;
             upload.contentType = req.get_header_value("Content-Type");
             reader(
                 [&](const httplib::MultipartFormData& head) {
                   upload.parts.push_back({head.name, head.filename, {}});
                   return true;
                 },
                 [&](const char* data, std::size_t size) {
                   upload.parts.back().value.append(data, size);
                   return true;
                 });
             std::lock_guard held(mutex_);
             uploads.push_back(std::move(upload));
             res.status = uploadStatus;
             res.set_content("[42-key]\n", "text/plain");
           });
    s.Get("/solve_findorb_queue/42-key",
          [this](const httplib::Request&, auto& res) { Answer(queue, res); });
    s.Get("/solve_findorb_results/42-key/done_combined_solution.txt",
          [this](const httplib::Request&, auto& res) { Answer(done, res); });
    s.Get("/solve_findorb_results/42-key/combined_output.dat.gz",
          [this](const httplib::Request&, auto& res) {
            std::lock_guard held(mutex_);
            res.set_content(result, "application/gzip");
          });
    loop_.Start();
  }
  std::string Url() const { return loop_.Url(""); }
  // The result answer: file gzipped by the helpers of zip, through two files in folder.
  bool SetResultFile(std::span<const unsigned char> file, const std::filesystem::path& folder,
                     const ZipHelpers& zip) {
    const std::filesystem::path plain = folder / "plain.dat", packed = folder / "packed.gz";
    WriteFileBytes(plain, {file.begin(), file.end()});
    if (!ZipFile(plain.string(), packed.string(), true, {}, zip)) return false;
    const auto bytes = ReadFileBytes(packed);
    std::lock_guard held(mutex_);
    result.assign(bytes.begin(), bytes.end());
    return true;
  }
  // "404" answers not found; anything else is the body. The last answer repeats.
  std::deque<std::string> queue{"0"}, done{"done"};
  std::string result;
  int uploadStatus = 200;
  std::vector<Upload> uploads;

 private:
  void Answer(std::deque<std::string>& answers, httplib::Response& res) {
    std::lock_guard held(mutex_);
    const std::string a = answers.size() > 1 ? answers.front() : answers.back();
    if (answers.size() > 1) answers.pop_front();
    if (a == "404")
      res.status = 404;
    else
      res.set_content(a + "\n", "text/plain");
  }
  std::mutex mutex_;
  Loopback<> loop_;
};

}  // namespace varnu::test
