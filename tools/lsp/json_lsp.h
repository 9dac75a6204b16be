// Positions and ranges in the protocol's JSON.
#pragma once

#include <nlohmann/json.hpp>

#include "testo_documento.h"

inline nlohmann::json json_posizione(const posizione_lsp& p) { return {{"line", p.riga}, {"character", p.carattere}}; }
inline nlohmann::json json_intervallo(const intervallo_lsp& r) {
  return {{"start", json_posizione(r.inizio)}, {"end", json_posizione(r.fine)}};
}
// REQUIRES: `j` has "line" and "character" (throws nlohmann::json's errors otherwise).
inline posizione_lsp posizione_json(const nlohmann::json& j) {
  return {j.at("line").get<int64_t>(), j.at("character").get<int64_t>()};
}
inline intervallo_lsp intervallo_json(const nlohmann::json& j) {
  return {posizione_json(j.at("start")), posizione_json(j.at("end"))};
}
