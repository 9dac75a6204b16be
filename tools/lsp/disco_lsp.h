// What the server reads from disk, and nothing else: a file whole, whether a
// path is a file, the names in a folder. Behind one interface so that tests
// give it files in memory; the server asks it only about paths inside the
// folders the editor opened (servitore_lsp.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/piattaforma.h"

class disco_lsp {
 public:
  virtual ~disco_lsp() = default;
  virtual esito leggi(const std::filesystem::path& p, std::string& contenuto) = 0;
  virtual bool e_file(const std::filesystem::path& p) = 0;
  // The names (UTF-8) of the files in `cartella`, sorted; none when it
  // cannot be listed.
  virtual std::vector<std::string> elenca(const std::filesystem::path& cartella) = 0;
};

// Over the operating system: reads through `sistema`, lists with the
// standard library.
std::unique_ptr<disco_lsp> disco_di_sistema(piattaforma& sistema);
