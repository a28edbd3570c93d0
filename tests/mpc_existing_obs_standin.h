#pragma once
// A stand-in for the Minor Planet Center's observation service on loopback: a recipe (the same
// for NEOCP queries) whose first step looks the object up (answering the permanent number 433)
// and whose second fetches its observations ("observations of <name>"). Every request is
// recorded.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "reports/existing_observations.h"
#include "tests/loopback_server.h"

namespace varnu::test {

struct MpcStandIn {
  Loopback<> server;
  std::mutex mutex;
  std::vector<std::string> asked;
  std::vector<std::string> targets;  // as sent, before decoding
  bool recipe = true;
  std::string recipeText =
      "prefix_object=<id>\r\nsuffix_object=</id>\r\n"
      "<SLASH=%2F><SPACE=%20>https://127.0.0.1/find?o=XXX\r\n"
      "<SLASH=%2F><SPACE=%20>https://127.0.0.1/obs?o=XXX\r\n";

  std::string prevDes = "<ul>\n</ul>\n";
  std::optional<std::string> observations;  // the observation step's answer, when set  // the
                                            // previous-designations page; 404 when empty

  MpcStandIn() {
    server.server().Post("/iau/NEO/ToConfirm_PrevDes.html",
                         [this](const httplib::Request&, httplib::Response& res) {
                           if (prevDes.empty()) {
                             res.status = 404;
                             return;
                           }
                           res.set_content(prevDes, "text/html");
                         });
    for (const char* recipeFile :
         {"/mpc/recipe_download_obs_regular2.txt", "/mpc/recipe_download_obs_neocp.txt"})
      server.server().Get(recipeFile, [this](const httplib::Request&, httplib::Response& res) {
        if (!recipe) {
          res.status = 404;
          return;
        }
        res.set_content(recipeText, "text/plain");
      });
    server.server().Get("/find", [this](const httplib::Request& req, httplib::Response& res) {
      Ask("find " + req.get_param_value("o"), req.target);
      res.set_content("<html><id>433</id></html>", "text/html");
    });
    server.server().Get("/obs", [this](const httplib::Request& req, httplib::Response& res) {
      Ask("obs " + req.get_param_value("o"), req.target);
      res.set_content(observations.value_or("observations of " + req.get_param_value("o")),
                      "text/plain");
    });
    server.Start();
  }
  void Ask(std::string text, std::string target) {
    std::lock_guard lock(mutex);
    asked.push_back(std::move(text));
    targets.push_back(std::move(target));
  }
  ExistingObsHosts Hosts() { return {server.Url(""), server.Url("")}; }
};

}  // namespace varnu::test
