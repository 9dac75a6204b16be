// A build's diagnostics as the editor gets them: each place turned into a
// range of the text as the editor shows it (columns count characters as
// written; the editor counts its position encoding's units), the severity,
// the stable code, the words, the related places, and the fix as a text edit
// for the quick fixes.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "costruzione_lsp.h"
#include "testo_documento.h"

// The range of place `l` in `t`: a whole text is its start; a whole line,
// the line; a place without an end runs to the end of the field it starts
// (the next comma or the line's end).
intervallo_lsp intervallo_del_luogo(const luogo_testo& l, const testo_documento& t, codifica_posizioni c);

// A diagnostic of a file, ready to publish, with its fix.
struct diagnostica_pubblicata {
  nlohmann::json diagnostica;  // the protocol's Diagnostic
  intervallo_lsp intervallo;
  // The fix: its title and its edit in the same file.
  std::optional<std::string> titolo;
  nlohmann::json modifica;  // a TextEdit
};

struct pubblicazione {
  std::optional<int64_t> versione;
  std::vector<diagnostica_pubblicata> diagnostiche;
};

// Each file's diagnostics of build `b` of scenario `s`; `uri` names a file.
std::map<std::filesystem::path, pubblicazione> diagnostiche_per_file(
    const costruzione_lsp& b, const scenario_lsp& s, codifica_posizioni c,
    const std::function<std::string(const std::filesystem::path&)>& uri);
