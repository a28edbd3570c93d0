#pragma once
// A stand-in for the Minor Planet Center's observation service on loopback: a recipe (the same
// for NEOCP queries, newer than the shipped ones) whose first step looks the object up
// (answering the permanent number 433) and whose second fetches its observations
// ("observations of <name>"). The requests of the shipped recipes are answered the same way.
// Every request is recorded.

#include <atomic>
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
  bool observationsServed = true;             // false: observation requests are answered 404
  int recipeVersion = 1000000;                // served as the recipe's first line; 0: none
  std::atomic<bool> holdObservations{false};  // the observation step waits for server.Release()
  std::string recipeText =
      "prefix_object=<id>\r\nsuffix_object=</id>\r\n"
      "<SLASH=%2F><SPACE=%20>https://127.0.0.1/find?o=XXX\r\n"
      "<SLASH=%2F><SPACE=%20>https://127.0.0.1/obs?o=XXX\r\n";

  std::string prevDes = "<ul>\n</ul>\n";    // the previous-designations page; 404 when empty
  std::optional<std::string> observations;  // the observation step's answer, when set

  // The lines of service_hosts.txt that send the program's MPC requests here.
  std::string ServiceHosts() const {
    return "update_service=" + server.Url("") + "\nminor_planet_center=" + server.Url("") + "\n";
  }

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
        const std::string version =
            recipeVersion ? "recipe_version=" + std::to_string(recipeVersion) + "\r\n" : "";
        res.set_content(version + recipeText, "text/plain");
      });
    const auto find = [this](const std::string& name, const std::string& target) {
      Ask("find " + name, target);
      return "<html><id>433</id><a href=\"/tmp2/433.txt\">observations</a></html>";
    };
    server.server().Get("/find", [find](const httplib::Request& req, httplib::Response& res) {
      res.set_content(find(req.get_param_value("o"), req.target), "text/html");
    });
    server.server().Get(
        "/db_search/show_object", [find](const httplib::Request& req, httplib::Response& res) {
          res.set_content(find(req.get_param_value("object_id"), req.target), "text/html");
        });
    server.server().Get("/obs", [this](const httplib::Request& req, httplib::Response& res) {
      Observations(req.get_param_value("o"), req.target, res);
    });
    server.server().Get(R"(/tmp2/([^/]+)\.txt)",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          Observations(req.matches[1], req.target, res);
                        });
    server.server().Get("/cgi-bin/showobsorbs.cgi",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          Observations(req.get_param_value("Obj"), req.target, res);
                        });
    server.Start();
  }
  void Observations(const std::string& name, const std::string& target, httplib::Response& res) {
    Ask("obs " + name, target);
    if (!observationsServed) {
      res.status = 404;
      return;
    }
    if (holdObservations) server.Hold();
    res.set_content(observations.value_or("observations of " + name), "text/plain");
  }
  void Ask(std::string text, std::string target) {
    std::lock_guard lock(mutex);
    asked.push_back(std::move(text));
    targets.push_back(std::move(target));
  }
  ExistingObsHosts Hosts() { return {server.Url(""), server.Url("")}; }
  // The lines of service_hosts.txt that send the program here.
  std::string ServiceHostLines() {
    return "update_service=" + server.Url("") + "\nminor_planet_center=" + server.Url("") + "\n";
  }
};

}  // namespace varnu::test
