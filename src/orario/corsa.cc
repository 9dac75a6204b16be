#include "orario/corsa.h"

#include <algorithm>
#include <cmath>

#include "model/dimensioni.h"
#include "model/windows1252.h"
#include "orario/tempi.h"

namespace {

constexpr double kmh = 3.6;  // m/s to km/h
constexpr double infinito = std::numeric_limits<double>::infinity();

// One station of the run: its index among the stations, the metre's index
// in the run's arrays, and whether the train is at rest there.
struct punto {
  size_t stazione;
  size_t indice;
  bool riposo;
};

// What ends the run of a stretch: where, and why in words.
struct blocco {
  int64_t metro = -1;
  std::string perche;
};

std::string metri(int64_t m) { return std::to_string(m) + " m"; }

}  // namespace

corsa corsa_piu_veloce(const std::vector<cella>& percorso, const std::vector<fermata>& fermate, const treno_corsa& t) {
  corsa c;
  c.tratte.resize(fermate.size());
  const int64_t fine_griglia = static_cast<int64_t>(percorso.size()) * metri_per_cella;

  // The stations the run can reach: inside the grid, each after the one
  // before; a stretch to or from any other is not run.
  std::vector<bool> usabile(fermate.size(), false);
  int64_t ultimo = -1;
  for (size_t k = 0; k < fermate.size(); ++k) {
    const int64_t m = fermate[k].metro;
    if (m < 0 || m >= fine_griglia) {
      c.note.push_back(da_cp1252_a_utf8(fermate[k].nome) + " sta a " + metri(m) + ", fuori dalla griglia del percorso (0-" +
                       metri(fine_griglia) + "): la corsa non ci arriva");
      continue;
    }
    if (m <= ultimo) {
      c.note.push_back(da_cp1252_a_utf8(fermate[k].nome) + " sta a " + metri(m) +
                       ", non dopo la stazione prima di lei: la corsa non ci arriva");
      continue;
    }
    usabile[k] = true;
    ultimo = m;
  }
  for (size_t k = 1; k < fermate.size(); ++k)
    if (!usabile[k] || !usabile[k - 1]) c.tratte[k].ostacolo = "una delle due stazioni è fuori dalla corsa";

  std::vector<punto> punti;
  for (size_t k = 0; k < fermate.size(); ++k)
    if (usabile[k]) punti.push_back({k, 0, punti.empty() || fermate[k].sosta});
  if (punti.empty()) return c;

  const int64_t lo = fermate[punti.front().stazione].metro, hi = fermate[punti.back().stazione].metro;
  c.inizio = static_cast<int32_t>(lo);
  for (punto& p : punti) p.indice = static_cast<size_t>(fermate[p.stazione].metro - lo);
  const size_t n = static_cast<size_t>(hi - lo + 1);

  // The train's length behind its head, whole metres; the limits and the
  // gradients under it reach back that far, within the grid.
  const int64_t lunghezza = static_cast<int64_t>(std::min(std::ceil(t.lunghezza), 2e9));
  const int64_t w0 = std::max<int64_t>(0, lo - lunghezza);
  const size_t nw = static_cast<size_t>(hi - w0 + 1);
  auto cella_di = [&](int64_t m) -> const cella& { return percorso[static_cast<size_t>(m / metri_per_cella)]; };

  // The limits per metre in km/h (whole numbers, exact in a float): the line
  // speed of the cell, lowered by the slowdowns over it.
  std::vector<float> limite(nw);
  for (size_t i = 0; i < nw; ++i) limite[i] = static_cast<float>(cella_di(w0 + static_cast<int64_t>(i)).velocita * 5);
  for (const rallentamento_griglia& r : rallentamenti_della_griglia(percorso)) {
    const auto v = static_cast<float>(std::max(r.velocita, 0));
    for (int64_t m = std::max<int64_t>(r.da, w0); m < std::min<int64_t>(r.a, hi + 1); ++m)
      limite[static_cast<size_t>(m - w0)] = std::min(limite[static_cast<size_t>(m - w0)], v);
  }

  // At the line's speeds alone: the seconds to each metre from lo, and the
  // metres of limit 0 before it.
  std::vector<double> linea_a(fermate.size(), 0);
  std::vector<int64_t> zeri_a(fermate.size(), 0);
  {
    double s = 0;
    int64_t zeri = 0;
    size_t p = 0;
    for (size_t i = 0; i < n; ++i) {
      while (p < punti.size() && punti[p].indice == i) {
        linea_a[punti[p].stazione] = s;
        zeri_a[punti[p].stazione] = zeri;
        ++p;
      }
      const float v = limite[i + static_cast<size_t>(lo - w0)];
      if (v > 0)
        s += kmh / static_cast<double>(v);
      else
        ++zeri;
    }
  }

  // The lowest limit under the train: over its head's metre and the
  // `lunghezza` metres behind it (a window minimum, one pass).
  std::vector<float> efficace(n);
  {
    std::vector<size_t> coda(nw);
    size_t testa = 0, fondo = 0;
    for (size_t i = 0; i < nw; ++i) {
      while (fondo > testa && limite[coda[fondo - 1]] >= limite[i]) --fondo;
      coda[fondo++] = i;
      while (static_cast<int64_t>(coda[testa]) < static_cast<int64_t>(i) - lunghezza) ++testa;
      const int64_t m = w0 + static_cast<int64_t>(i);
      if (m >= lo) efficace[static_cast<size_t>(m - lo)] = static_cast<float>(limite[coda[testa]] / kmh);
    }
  }
  std::vector<float>().swap(limite);

  // Acceleration and braking on each metre from the mean gradient under the
  // train and the adhesion under its head.
  std::vector<float> accelera(n), frena(n);
  std::vector<uint8_t> segni_cella(percorso.size(), 0);  // 1 adhesion 0, 2 braking at its least
  constexpr uint8_t senza_aderenza = 1, freni_al_minimo = 2;
  {
    std::vector<int32_t> somma(nw + 1, 0);
    for (size_t i = 0; i < nw; ++i)
      somma[i + 1] = somma[i] + (static_cast<int32_t>(cella_di(w0 + static_cast<int64_t>(i)).pendenza) - 100);
    const double a = t.parametri.accelerazione, b = t.frenatura;
    for (size_t i = 0; i < n; ++i) {
      const int64_t m = lo + static_cast<int64_t>(i);
      const size_t fino = static_cast<size_t>(m - w0) + 1;
      const size_t da = static_cast<size_t>(std::max(m - lunghezza, w0) - w0);
      const double pendenza = static_cast<double>(somma[fino] - somma[da]) / static_cast<double>(fino - da);
      const cella& x = cella_di(m);
      // The last metre is where the run ends: nothing moves over it.
      uint8_t scarto = 0;
      uint8_t& segno = i + 1 < n ? segni_cella[static_cast<size_t>(m / metri_per_cella)] : scarto;
      int32_t aderenza = x.aderenza;
      if (aderenza == 0) {
        aderenza = 100;
        segno |= senza_aderenza;
      }
      const double presa = t.parametri.aderenza * accelerazione_gravita * aderenza / 100;
      const double gravita = accelerazione_gravita * pendenza / 1000;
      accelera[i] = static_cast<float>(std::min(a, presa) - gravita);
      double f = std::min(b, presa) + gravita;
      if (f < frenatura_minima) {
        f = frenatura_minima;
        segno |= freni_al_minimo;
      }
      frena[i] = static_cast<float>(f);
    }
  }

  std::vector<bool> riposo(n, false);
  for (const punto& p : punti) riposo[p.indice] = p.riposo;

  // Forward from each rest at the acceleration; a stretch ends where the
  // train cannot go on, until the next rest. v² into `velocita` for now.
  c.velocita.assign(n, 0);
  std::vector<blocco> blocchi(n > 0 ? 1 : 0);  // per stretch between rests, by the rest it starts from
  std::vector<size_t> blocco_di(n, 0);
  {
    double v2 = 0;
    bool fermo = false;
    size_t tratto = 0;
    for (size_t i = 0; i < n; ++i) {
      if (riposo[i]) {
        if (i > 0) {
          blocchi.emplace_back();
          ++tratto;
        }
        v2 = 0;
        fermo = false;
      } else if (!fermo) {
        const double limite2 = static_cast<double>(efficace[i]) * efficace[i];
        const double avanti = v2 + 2 * static_cast<double>(accelera[i - 1]);
        const int64_t m = lo + static_cast<int64_t>(i);
        if (efficace[i] <= 0) {
          fermo = true;
          blocchi[tratto] = {m, "velocità 0 a " + metri(m) + ": la corsa non passa"};
        } else if (avanti <= 0) {
          fermo = true;
          const int32_t pendenza = static_cast<int32_t>(cella_di(m).pendenza) - 100;
          blocchi[tratto] = {m, "il treno si ferma in salita a " + metri(m) + " (pendenza " + std::to_string(pendenza) +
                                    " ‰): con un'accelerazione di " + numero_testo(t.parametri.accelerazione) +
                                    " m/s² non la supera"};
        }
        v2 = fermo ? 0 : std::min(avanti, limite2);
      }
      c.velocita[i] = static_cast<float>(v2);
      blocco_di[i] = tratto;
    }
  }
  std::vector<float>().swap(accelera);

  // Backward from each stop at the braking; the run is the lower of the two.
  {
    double v2 = 0;
    for (size_t i = n; i-- > 0;) {
      if (riposo[i])
        v2 = 0;
      else if (i == n - 1)
        v2 = static_cast<double>(efficace[i]) * efficace[i];  // the last station passed at speed
      else
        v2 = std::min(static_cast<double>(efficace[i]) * efficace[i], v2 + 2 * static_cast<double>(frena[i]));
      c.velocita[i] = static_cast<float>(std::sqrt(std::min(static_cast<double>(c.velocita[i]), v2)));
    }
  }
  std::vector<float>().swap(efficace);
  std::vector<float>().swap(frena);

  // The time of each metre, and at each station.
  c.tempo.assign(n, 0);
  std::vector<double> tempo_a(fermate.size(), 0);
  {
    double s = 0;
    size_t p = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) {
        const double v = static_cast<double>(c.velocita[i - 1]) + c.velocita[i];
        s += v > 0 ? 2 / v : infinito;
      }
      c.tempo[i] = static_cast<float>(s);
      while (p < punti.size() && punti[p].indice == i) tempo_a[punti[p++].stazione] = s;
      if (riposo[i]) s = 0;
    }
  }

  // Each stretch between two stations the run reaches.
  std::vector<int32_t> conta(percorso.size() + 1, 0), conta_freni(percorso.size() + 1, 0);
  for (size_t i = 0; i < percorso.size(); ++i) {
    conta[i + 1] = conta[i] + ((segni_cella[i] & senza_aderenza) != 0);
    conta_freni[i + 1] = conta_freni[i] + ((segni_cella[i] & freni_al_minimo) != 0);
  }
  for (size_t q = 1; q < punti.size(); ++q) {
    const punto& prima = punti[q - 1];
    const punto& dopo = punti[q];
    if (dopo.stazione != prima.stazione + 1) continue;
    tratta& r = c.tratte[dopo.stazione];
    r.tempo_linea = zeri_a[dopo.stazione] > zeri_a[prima.stazione]
                        ? infinito
                        : linea_a[dopo.stazione] - linea_a[prima.stazione];
    const double arrivo = tempo_a[dopo.stazione] - (prima.riposo ? 0 : tempo_a[prima.stazione]);
    if (std::isfinite(arrivo)) {
      r.tempo = arrivo;
    } else {
      r.ostacolo = blocchi[blocco_di[dopo.indice - 1]].perche;
    }
    const size_t da = static_cast<size_t>(fermate[prima.stazione].metro / metri_per_cella);
    const size_t a = static_cast<size_t>((fermate[dopo.stazione].metro - 1) / metri_per_cella) + 1;
    r.ottimista = conta[a] > conta[da];
    r.pessimista = conta_freni[a] > conta_freni[da];
  }

  // What the run took otherwise than the grid gives it, once each.
  for (size_t i = 0; i < percorso.size(); ++i)
    if (segni_cella[i] & senza_aderenza) {
      c.note.push_back("aderenza 0 in " + std::to_string(conta.back()) + " celle della corsa, la prima a " +
                       metri(static_cast<int64_t>(i) * metri_per_cella) +
                       ": la corsa la conta come 100, e può essere più veloce del vero");
      break;
    }
  for (size_t i = 0; i < percorso.size(); ++i)
    if (segni_cella[i] & freni_al_minimo) {
      c.note.push_back("in discesa a " + metri(static_cast<int64_t>(i) * metri_per_cella) +
                       " i freni non trattengono il treno (" + std::to_string(conta_freni.back()) +
                       " celle): la corsa vi frena a " + numero_testo(frenatura_minima) + " m/s²");
      break;
    }
  for (const blocco& b : blocchi)
    if (b.metro >= 0) c.note.push_back(b.perche);
  return c;
}
