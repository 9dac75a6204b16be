// Inlay hints: the name of each value of a long line (a station's 17, a
// signal's 11, a slowdown's 6, ...), before the value.
#include <algorithm>

#include "editor_sorgente.h"
#include "json_lsp.h"
#include "riga_sorgente.h"

namespace {

// From how many values a line is long enough to be named.
constexpr size_t valori_di_una_riga_lunga = 3;

}  // namespace

nlohmann::json suggerimenti(const documento_sorgente& d, intervallo_lsp r) {
  nlohmann::json h = nlohmann::json::array();
  const auto parti = parti_delle_righe(d.testo, d.sorgente);
  const int64_t da = std::max<int64_t>(r.inizio.riga, 0);
  const int64_t a = std::min<int64_t>(r.fine.riga, static_cast<int64_t>(d.testo.righe()) - 1);
  for (int64_t n = da; n <= a; ++n) {
    const auto i = static_cast<size_t>(n);
    const std::string_view riga = d.testo.riga(i);
    const riga_analizzata l = analizza_riga(riga, parti[i]);
    if (l.attesi.size() < valori_di_una_riga_lunga) continue;
    for (size_t k = 0; k < l.campi.size() && k < l.attesi.size(); ++k) {
      h.push_back({{"position", json_posizione({n, carattere_del_byte(riga, l.campi[k].inizio, d.codifica)})},
                   {"label", std::string(l.attesi[k]->breve) + ":"},
                   {"kind", 2},
                   {"paddingRight", true},
                   {"tooltip", std::string(l.attesi[k]->nome)}});
    }
  }
  return h;
}
