#pragma once

#include <string>
#include <unordered_map>

#include "engine/catalog/Findings.h"
#include "kq/dorvik/dorcfg/IConfigEx.h"

namespace kq::engine {

// Answers questions within one transaction, and reads each process and folder only once. What
// can't be read shows as a fault of the question that needed it.
class Survey {
 public:
  Survey(dorvik::dorcfg::IConfig2& config, Protections& protections);

  void answer(Lookup& lookup);
  void answer(CatalogListing& listing);

 private:
  struct Node {
    Finding finding;
    uint16_t kind = 0;  // A BrowseKind; 0 for the machine and for an I/O server.
  };

  Node find(const vel::QuarnURL& path);
  Node findBelow(const Node& parent, const vel::QuarnURL& path);
  Finding findVariable(const Lookup& lookup);
  void list(CatalogListing& listing);
  Value startValueOf(const vel::QuarnURL& variable);

  dorvik::dorcfg::IConfig2& config_;
  dorvik::dorcfg::IConfigEx& extension_;
  Protections& protections_;
  std::unordered_map<std::string, Node> parents_;
};

}  // namespace kq::engine
