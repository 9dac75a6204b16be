// The fastest run in three walks over the metres: forward at the
// acceleration, backward at the braking, forward again for the times. The
// limits are kept as pieces of constant speed (cells, cut by the slowdowns),
// and the lowest under the train as pieces too; the mean gradient under the
// train is a running sum. So the only array of a metre is the speed (and the
// time, for whoever draws it).
#include "orario/corsa.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/dimensioni.h"
#include "model/windows1252.h"
#include "orario/tempi.h"

namespace {

constexpr double kmh = 3.6;  // m/s to km/h
constexpr double infinito = std::numeric_limits<double>::infinity();

// One station of the run: its index among the stations, its metre, and
// whether the train is at rest there.
struct punto {
  size_t stazione;
  int64_t metro;
  bool riposo;
};

// A stretch of constant limit, km/h, from `da` to the next piece's start.
struct pezzo {
  int64_t da;
  float kmh;
};

// What ends the run of a stretch between rests: where, and why in words.
struct blocco {
  int64_t metro = -1;
  std::string perche;
};

std::string metri(int64_t m) { return std::to_string(m) + " m"; }

// The limits over metres [da, a]: each cell's line speed, lowered by the
// slowdowns over it; equal neighbours merged. The last piece runs to a.
std::vector<pezzo> limiti(const std::vector<cella>& percorso, int64_t da, int64_t a) {
  std::vector<int64_t> celle, estremi, tagli;
  for (int64_t m = da; m <= a; m = (m / metri_per_cella + 1) * metri_per_cella) celle.push_back(m);
  const std::vector<rallentamento_griglia> rallentamenti = rallentamenti_della_griglia(percorso);
  for (const rallentamento_griglia& r : rallentamenti)
    for (int64_t m : {static_cast<int64_t>(r.da), static_cast<int64_t>(r.a)})
      if (m > da && m <= a) estremi.push_back(m);
  std::sort(estremi.begin(), estremi.end());
  tagli.reserve(celle.size() + estremi.size());
  std::merge(celle.begin(), celle.end(), estremi.begin(), estremi.end(), std::back_inserter(tagli));
  tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());

  std::vector<float> v(tagli.size());
  for (size_t i = 0; i < tagli.size(); ++i)
    v[i] = static_cast<float>(percorso[static_cast<size_t>(tagli[i] / metri_per_cella)].velocita * 5);
  for (const rallentamento_griglia& r : rallentamenti) {
    const auto inizio = std::upper_bound(tagli.begin(), tagli.end(), static_cast<int64_t>(r.da));
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(inizio - tagli.begin() - 1, 0));
    for (; i < tagli.size() && tagli[i] < r.a; ++i)
      if (i + 1 == tagli.size() ? a >= r.da : tagli[i + 1] > r.da)
        v[i] = std::min(v[i], static_cast<float>(std::max(r.velocita, 0)));
  }
  std::vector<pezzo> p;
  for (size_t i = 0; i < tagli.size(); ++i)
    if (p.empty() || p.back().kmh != v[i]) p.push_back({tagli[i], v[i]});
  return p;
}

// The lowest limit over metres [x - lunghezza, x] (within the pieces), for x
// from the first piece's start to `a`, as pieces: a window minimum over the
// pieces, which enter at their start and leave `lunghezza` metres after
// their end.
std::vector<pezzo> sotto_il_treno(const std::vector<pezzo>& p, int64_t a, int64_t lunghezza) {
  std::vector<pezzo> r;
  std::vector<size_t> coda(p.size());
  size_t testa = 0, fondo = 0, entra = 0, esce = 0;
  auto fine = [&](size_t j) { return j + 1 < p.size() ? p[j + 1].da : a + 1; };
  for (int64_t x = p.front().da; x <= a;) {
    while (entra < p.size() && p[entra].da <= x) {
      while (fondo > testa && p[coda[fondo - 1]].kmh >= p[entra].kmh) --fondo;
      coda[fondo++] = entra++;
    }
    while (esce < entra && fine(esce) + lunghezza <= x) {
      if (coda[testa] == esce) ++testa;
      ++esce;
    }
    if (r.empty() || r.back().kmh != p[coda[testa]].kmh) r.push_back({x, p[coda[testa]].kmh});
    // The next metre where a piece enters or leaves.
    int64_t prossimo = a + 1;
    if (entra < p.size()) prossimo = std::min(prossimo, p[entra].da);
    if (esce < entra) prossimo = std::min(prossimo, fine(esce) + lunghezza);
    x = prossimo;
  }
  return r;
}

}  // namespace

corsa corsa_piu_veloce(const std::vector<cella>& percorso, const std::vector<fermata>& fermate, const treno_corsa& t,
                       bool con_tempi, std::pmr::memory_resource* memoria) {
  corsa c(memoria);
  c.tratte.resize(fermate.size());
  const int64_t fine_griglia = static_cast<int64_t>(percorso.size()) * metri_per_cella;

  // The stations the run can reach: inside the grid, each after the one
  // before; a stretch to or from any other is not run.
  std::vector<punto> punti;
  for (size_t k = 0; k < fermate.size(); ++k) {
    const int64_t m = fermate[k].metro;
    const std::string nome = da_cp1252_a_utf8(fermate[k].nome);
    if (m < 0 || m >= fine_griglia)
      c.note.push_back(nome + " sta a " + metri(m) + ", fuori dalla griglia del percorso (0-" + metri(fine_griglia) +
                       "): la corsa non ci arriva");
    else if (!punti.empty() && m <= punti.back().metro)
      c.note.push_back(nome + " sta a " + metri(m) + ", non dopo la stazione prima di lei: la corsa non ci arriva");
    else
      punti.push_back({k, m, punti.empty() || fermate[k].sosta});
  }
  for (size_t k = 1; k < fermate.size(); ++k) c.tratte[k].ostacolo = "una delle due stazioni è fuori dalla corsa";
  if (punti.empty()) return c;

  const int64_t lo = punti.front().metro, hi = punti.back().metro;
  c.inizio = static_cast<int32_t>(lo);
  const size_t n = static_cast<size_t>(hi - lo + 1);

  // The train's length behind its head, whole metres; the limits and the
  // gradients under it reach back that far, within the grid.
  const int64_t lunghezza = static_cast<int64_t>(std::min(std::ceil(t.lunghezza), 2e9));
  const int64_t w0 = std::max<int64_t>(0, lo - lunghezza);
  const std::vector<pezzo> linea = limiti(percorso, w0, hi);
  const std::vector<pezzo> efficace = sotto_il_treno(linea, hi, lunghezza);

  // At the line's speeds alone: the seconds from lo to each station, and the
  // metres of limit 0 before it.
  {
    std::vector<double> secondi(punti.size(), 0);
    std::vector<int64_t> zeri(punti.size(), 0);
    double s = 0;
    int64_t z = 0, m = lo;
    size_t q = 0;
    for (size_t j = 0; j < linea.size() && q < punti.size(); ++j) {
      const int64_t fine = j + 1 < linea.size() ? linea[j + 1].da : hi + 1;
      while (m < fine && q < punti.size()) {
        const int64_t fino = std::min(fine, punti[q].metro);
        if (fino > m) {
          if (linea[j].kmh > 0)
            s += static_cast<double>(fino - m) * kmh / linea[j].kmh;
          else
            z += fino - m;
          m = fino;
        }
        if (m == punti[q].metro) {
          secondi[q] = s;
          zeri[q] = z;
          ++q;
        } else {
          break;
        }
      }
      m = std::max(m, fine);
    }
    for (size_t q2 = 1; q2 < punti.size(); ++q2)
      if (punti[q2].stazione == punti[q2 - 1].stazione + 1)
        c.tratte[punti[q2].stazione].tempo_linea =
            zeri[q2] > zeri[q2 - 1] ? infinito : secondi[q2] - secondi[q2 - 1];
  }

  // Per cell of the run: the acceleration and the braking on a metre whose
  // start lies in it. The gradient is the mean under the train standing
  // with its head in the middle of the cell (cells of 50 m: a train's
  // gradient changes little within one), the adhesion the cell's own.
  const int64_t cella_lo = lo / metri_per_cella, cella_hi = hi / metri_per_cella;
  const size_t celle = static_cast<size_t>(cella_hi - cella_lo + 1);
  std::vector<double> accelera(celle), frena(celle);
  std::vector<uint8_t> segni(percorso.size(), 0);  // 1 adhesion 0 counted as 100, 2 braking at its least
  constexpr uint8_t senza_aderenza = 1, freni_al_minimo = 2;
  {
    // The sum of the gradients of metres [0, x): whole cells, then part of one.
    std::vector<int64_t> somme(static_cast<size_t>(cella_hi) + 2, 0);
    for (size_t i = 0; i <= static_cast<size_t>(cella_hi); ++i)
      somme[i + 1] = somme[i] + (static_cast<int64_t>(percorso[i].pendenza) - 100) * metri_per_cella;
    auto fino_a = [&](int64_t x) {
      const auto i = static_cast<size_t>(x / metri_per_cella);
      return somme[i] + (static_cast<int64_t>(percorso[i].pendenza) - 100) * (x % metri_per_cella);
    };
    for (int64_t i = cella_lo; i <= cella_hi; ++i) {
      const cella& x = percorso[static_cast<size_t>(i)];
      const int64_t testa = i * metri_per_cella + metri_per_cella / 2;
      const int64_t coda = std::max<int64_t>(0, testa - lunghezza);
      const double pendenza =
          static_cast<double>(fino_a(testa + 1) - fino_a(coda)) / static_cast<double>(testa - coda + 1);
      const double presa = t.parametri.aderenza * accelerazione_gravita * (x.aderenza == 0 ? 100 : x.aderenza) / 100;
      const double peso = accelerazione_gravita * pendenza / 1000;
      const auto k = static_cast<size_t>(i - cella_lo);
      accelera[k] = std::min(t.parametri.accelerazione, presa) - peso;
      frena[k] = std::min(t.frenatura, presa) + peso;
      // Only cells a metre of the run starts in.
      if (i * metri_per_cella >= hi) continue;
      if (x.aderenza == 0) segni[static_cast<size_t>(i)] |= senza_aderenza;
      if (frena[k] < frenatura_minima) {
        frena[k] = frenatura_minima;
        segni[static_cast<size_t>(i)] |= freni_al_minimo;
      }
    }
  }
  auto cella_di = [&](int64_t m) { return static_cast<size_t>(m / metri_per_cella - cella_lo); };
  auto limite_di = [&](size_t e) { return static_cast<double>(efficace[e].kmh) / kmh; };
  // The first metre after `e`'s piece (past hi for the last).
  auto fine_pezzo = [&](size_t e) { return e + 1 < efficace.size() ? efficace[e + 1].da : hi + 1; };

  // Forward from each rest at the acceleration; a stretch ends where the
  // train cannot go on, until the next rest. v² into `velocita` for now.
  // Each walk goes by spans of metres with one cell, one limit and no
  // station inside, so that its inner loop is a few operations a metre.
  c.velocita.assign(n, 0);
  std::vector<blocco> blocchi(1);  // one per stretch between rests, the first from lo
  std::vector<size_t> tratto_di(punti.size(), 0);  // the stretch a station is reached in
  {
    double v2 = 0;
    bool fermo = false;
    size_t q = 1, e = 0;
    double* v = c.velocita.data();  // from metre lo
    for (int64_t x = lo; x < hi;) {
      // Steps from x to y, y in [x + 1, fino]: the metre's start in one cell,
      // its end under one limit, a station only at `fino`.
      while (e + 1 < efficace.size() && efficace[e + 1].da <= x + 1) ++e;
      const int64_t fino = std::min({(x / metri_per_cella + 1) * metri_per_cella, fine_pezzo(e) - 1, punti[q].metro});
      const double a = accelera[cella_di(x)], limite = limite_di(e), limite2 = limite * limite;
      const bool riposo_alla_fine = fino == punti[q].metro && punti[q].riposo;
      int64_t y = x + 1;
      // Accelerating under a limit: nothing can stop the train here.
      if (!fermo && a > 0 && limite > 0)
        for (; y <= fino; ++y) v[y - lo] = v2 = std::min(v2 + 2 * a, limite2);
      for (; y <= fino; ++y) {
        if (!fermo) {
          const double avanti = v2 + 2 * a;
          const bool riposo = riposo_alla_fine && y == fino;
          if (!riposo && limite <= 0) {
            fermo = true;
            blocchi.back() = {y, "velocità 0 a " + metri(y) + ": la corsa non passa"};
          } else if (!riposo && avanti <= 0) {
            fermo = true;
            blocchi.back() = {y, "il treno si ferma in salita a " + metri(y) + " (pendenza " +
                                     std::to_string(static_cast<int32_t>(percorso[static_cast<size_t>(
                                                                                     y / metri_per_cella)]
                                                                             .pendenza) -
                                                    100) +
                                     " ‰): con un'accelerazione di " + numero_testo(t.parametri.accelerazione) +
                                     " m/s² non la supera"};
          }
          v2 = fermo ? 0 : std::min(avanti, limite2);
        }
        v[y - lo] = v2;
      }
      x = fino;
      if (x == punti[q].metro) {
        tratto_di[q] = blocchi.size() - 1;
        if (punti[q].riposo) {
          // The train stands here, and a new stretch starts.
          blocchi.emplace_back();
          v2 = 0;
          fermo = false;
          v[x - lo] = 0;
        }
        if (q + 1 < punti.size()) ++q;
      }
    }
  }

  // Backward from each stop at the braking; the run is the lower of the two.
  {
    double* v = c.velocita.data();
    size_t q = punti.size() - 1, e = efficace.size() - 1;
    while (e > 0 && efficace[e].da > hi) --e;
    double v2 = punti[q].riposo ? 0 : limite_di(e) * limite_di(e);  // the last station passed at speed
    v[hi - lo] = std::sqrt(std::min(v[hi - lo], v2));
    if (q > 0) --q;
    for (int64_t x = hi; x > lo;) {
      // Steps from y + 1 to y, y in [da, x - 1]: y in one cell, under one
      // limit, a station only at `da`.
      const int64_t ultimo = x - 1;
      while (e > 0 && efficace[e].da > ultimo) --e;
      const int64_t da = std::max({(ultimo / metri_per_cella) * metri_per_cella, efficace[e].da, punti[q].metro});
      const double f = frena[cella_di(ultimo)], limite = limite_di(e), limite2 = limite * limite;
      for (int64_t y = ultimo; y >= da; --y) {
        v2 = std::min(limite2, v2 + 2 * f);
        if (y == punti[q].metro && punti[q].riposo) v2 = 0;
        v[y - lo] = std::sqrt(std::min(v[y - lo], v2));
      }
      x = da;
      if (x == punti[q].metro && q > 0) --q;
    }
  }

  // The time of each metre, and at each station.
  if (con_tempi) c.tempo.assign(n, 0);
  std::vector<double> tempo_a(punti.size(), 0);
  {
    const double* v = c.velocita.data();
    double* tempi = con_tempi ? c.tempo.data() : nullptr;
    double s = 0;
    for (size_t q = 1; q < punti.size(); ++q) {
      for (int64_t y = punti[q - 1].metro + 1; y <= punti[q].metro; ++y) {
        const double somma = v[y - 1 - lo] + v[y - lo];
        s += somma > 0 ? 2 / somma : infinito;
        if (tempi) tempi[y - lo] = s;
      }
      tempo_a[q] = s;
      if (punti[q].riposo) s = 0;
    }
  }

  // Each stretch between two stations the run reaches.
  std::vector<int32_t> conta(percorso.size() + 1, 0), conta_freni(percorso.size() + 1, 0);
  for (size_t i = 0; i < percorso.size(); ++i) {
    conta[i + 1] = conta[i] + ((segni[i] & senza_aderenza) != 0);
    conta_freni[i + 1] = conta_freni[i] + ((segni[i] & freni_al_minimo) != 0);
  }
  for (size_t q = 1; q < punti.size(); ++q) {
    const punto& prima = punti[q - 1];
    const punto& dopo = punti[q];
    if (dopo.stazione != prima.stazione + 1) continue;
    tratta& r = c.tratte[dopo.stazione];
    r.ostacolo.clear();
    const double arrivo = tempo_a[q] - (prima.riposo ? 0 : tempo_a[q - 1]);
    if (std::isfinite(arrivo))
      r.tempo = arrivo;
    else
      r.ostacolo = blocchi[tratto_di[q]].perche;
    const size_t da = static_cast<size_t>(prima.metro / metri_per_cella);
    const size_t fino = static_cast<size_t>((dopo.metro - 1) / metri_per_cella) + 1;
    r.ottimista = conta[fino] > conta[da];
    r.pessimista = conta_freni[fino] > conta_freni[da];
  }

  // What the run took otherwise than the grid gives it, once each.
  for (size_t i = 0; i < percorso.size(); ++i)
    if (segni[i] & senza_aderenza) {
      c.note.push_back("aderenza 0 in " + std::to_string(conta.back()) + " celle della corsa, la prima a " +
                       metri(static_cast<int64_t>(i) * metri_per_cella) +
                       ": la corsa la conta come 100, e può essere più veloce del vero");
      break;
    }
  for (size_t i = 0; i < percorso.size(); ++i)
    if (segni[i] & freni_al_minimo) {
      c.note.push_back("in discesa a " + metri(static_cast<int64_t>(i) * metri_per_cella) +
                       " i freni non trattengono il treno (" + std::to_string(conta_freni.back()) +
                       " celle): la corsa vi frena a " + numero_testo(frenatura_minima) + " m/s²");
      break;
    }
  for (const blocco& x : blocchi)
    if (x.metro >= 0) c.note.push_back(x.perche);
  return c;
}
