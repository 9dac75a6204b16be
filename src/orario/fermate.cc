/*
 * Turns a built model's header table and route grid into what the fastest run reads: the stations
 * in record order, how many header records are stations, and the slowdowns as pairs of grid cells.
 * The station list takes records from voce_prima_stazione up to the count the caller gives, never
 * past voce_primo_cartello. The count itself can come from stazioni_nei_file. A stopping station's
 * metre comes from its second value, a passing station's from its third. Slowdowns pair each start
 * cell with the next unused end cell of the same key.
 */
#include "orario/fermate.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/arrotonda.h"
#include "model/dimensioni.h"

namespace {

// The metre where a point feature of cell i stands.
int32_t metro_di_cella(int64_t i) { return static_cast<int32_t>((i - 1) * metri_per_cella); }

// A record of 1..80 with any number in it holds a station (a sign's record
// holds its text alone).
bool con_numeri(const voce& v) {
  return v.tipo != 0 || v.primo != 0 || v.secondo != 0 || v.terzo != 0 || v.marca != 0 || v.intero1 != 0 ||
         v.intero2 != 0 || v.intero3 != 0 || v.intero4 != 0 || v.intero5 != 0 || v.opzione1 != 0 || v.opzione2 != 0 ||
         v.opzione3 != 0 || v.opzione4 != 0 || v.orario != 0;
}

}  // namespace

std::vector<fermata> fermate_della_testata(const tabella_testata& testata, int32_t quante) {
  std::vector<fermata> f;
  // Both bounds hold: a count below voce_prima_stazione gives an empty list, and a count above
  // voce_primo_cartello is cut there.
  for (int32_t r = voce_prima_stazione; r <= quante && r <= voce_primo_cartello; ++r) {
    const voce& v = testata[static_cast<size_t>(r)];
    fermata x;
    x.voce = r;
    x.nome = v.nome;
    x.posizione = v.terzo;
    x.sosta = v.tipo < tipo_senza_fermata;
    x.orario = v.orario;
    // The stop cell as the reader marks it, arrotonda(end / 50 - 1).
    x.metro = x.sosta ? metro_di_cella(static_cast<int64_t>(arrotonda(v.secondo / 50.0 - 1))) : v.terzo;
    // For a stop, secondo 1000 gives 1000 / 50 - 1 = 19, cell 19, metre 18 × 50 = 900.
    f.push_back(std::move(x));
  }
  return f;
}

// The larger of two readings: the highest station record a stop cell names, and the last record
// holding any number. The result is 0 when neither finds one.
int32_t stazioni_nei_file(const std::vector<cella>& percorso, const tabella_testata& testata) {
  int32_t ultima = 0;
  for (const cella& c : percorso)
    if (c.tipo == stazione && c.dato1 >= voce_prima_stazione && c.dato1 <= voce_primo_cartello)
      ultima = std::max<int32_t>(ultima, c.dato1);
  for (int r = voce_prima_stazione; r <= voce_primo_cartello; ++r)
    if (con_numeri(testata[static_cast<size_t>(r)])) ultima = std::max(ultima, r);
  return ultima;
}

std::vector<rallentamento_griglia> rallentamenti_della_griglia(const std::vector<cella>& percorso) {
  // End cells keyed by (speed, third value), their indices in grid order.
  std::map<std::pair<int16_t, int16_t>, std::vector<size_t>> fini;
  for (size_t i = 0; i < percorso.size(); ++i)
    if (percorso[i].tipo == fine_rallentamento) fini[{percorso[i].dato1, percorso[i].dato3}].push_back(i);
  // Per key, the index in its end list of the next end not yet taken, so an end pairs with at most
  // one start.
  std::map<std::pair<int16_t, int16_t>, size_t> prossima;
  std::vector<rallentamento_griglia> r;
  for (size_t i = 0; i < percorso.size(); ++i) {
    const cella& c = percorso[i];
    if (c.tipo != inizio_rallentamento) continue;
    const auto chiave = std::pair{c.dato1, c.dato3};
    size_t e = i;
    if (auto t = fini.find(chiave); t != fini.end()) {
      size_t& k = prossima[chiave];
      while (k < t->second.size() && t->second[k] <= i) ++k;
      if (k < t->second.size()) e = t->second[k++];
    }
    const int32_t da = metro_di_cella(static_cast<int64_t>(i));
    // A start at cell 3 paired with an end at cell 7 gives [100, 300). An unpaired start at cell 3
    // gives [100, 150).
    r.push_back({da, e == i ? da + metri_per_cella : metro_di_cella(static_cast<int64_t>(e)), c.dato1});
  }
  return r;
}
