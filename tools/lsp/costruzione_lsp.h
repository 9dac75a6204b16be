// One build of a scenario for the editor: the texts taken from the editor's
// buffers where open and from disk where not, converted as `scenario build`
// converts them (a buffer is Unicode, so UTF-8; a file on disk as --encoding
// auto decides), the folder's rules checked as `scenario pack` checks them,
// and the compile in memory. Nothing is written. What comes back is every
// diagnostic with the file it is in, and each file's text as the editor shows
// it, which the places count in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diagnosi/diagnostica.h"
#include "platform/piattaforma.h"
#include "scenario_lsp.h"

// A file as the build gets it.
struct fonte_testo {
  bool letto = false;
  std::string byte;      // the buffer (UTF-8) or the file's bytes
  bool aperto = false;   // an editor's buffer
  std::optional<int64_t> versione;  // the buffer's
  std::string motivo;    // why it was not read
};
using lettore_testi = std::function<fonte_testo(const std::filesystem::path&)>;

// A file of the scenario as the build saw it.
struct testo_visto {
  std::string utf8;  // as the editor shows it: the places count its characters
  std::optional<int64_t> versione;
};

struct costruzione_lsp {
  std::map<std::filesystem::path, testo_visto> testi;
  // Each diagnostic with the file it is in (the train text for one in none,
  // such as errors 11-13); a related place names its file by `dove.file`
  // when in a folder file, else by its source.
  std::vector<std::pair<std::filesystem::path, diagnostica>> diagnostiche;
  // The build ran (both texts read and converted).
  bool compilata = false;
};

// The largest text the server builds; a longer one is a diagnostic (the
// command line builds it).
inline constexpr size_t testo_massimo_lsp = 64u << 20;

costruzione_lsp costruisci_scenario(const scenario_lsp& s, const lettore_testi& leggi, piattaforma& base);

// The path of the file a place of a build of `s` is in.
std::filesystem::path file_del_luogo(const scenario_lsp& s, const luogo_testo& l);
