// Which scenario a document of the editor belongs to. The server serves the
// texts of a scenario folder (the seven files of `scenario new`: a folder
// that holds linea.txt or treno.txt) and the loose pair of a package
// program's folder, NAME_linea.txt and NAME_NUMBER-.txt. Any other file is
// none of its business.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disco_lsp.h"

struct scenario_lsp {
  bool cartella = false;  // a scenario folder; else a loose pair
  // The same for every document of one scenario: the key of its builds.
  std::string chiave;
  std::filesystem::path linea, treno;  // the two source texts
  // A scenario folder's seven files, in the order of file_cartella_scenario.
  std::array<std::filesystem::path, 7> file;
  // A loose pair's names (UTF-8), from the file names; a pair whose train
  // text is not found has none (`treno` empty).
  std::string nome, numero;

  // Every file whose diagnostics the scenario's builds publish.
  std::vector<std::filesystem::path> tutti() const;
};

// The scenario of the file `p`; none for a file of no scenario. `esiste`
// tells whether a file is there (open in the editor or on disk); `aperti`
// are the open documents' paths, a loose line text's train text chosen among
// them first, then from `disco`'s listing, the first by name.
std::optional<scenario_lsp> scenario_di(const std::filesystem::path& p,
                                        const std::function<bool(const std::filesystem::path&)>& esiste,
                                        const std::vector<std::filesystem::path>& aperti, disco_lsp& disco);
