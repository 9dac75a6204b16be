/*
 * Draws the timetable check into the profile. linea_velocita_corsa thins the fastest run's
 * per-metre speeds into a polyline for the speed panel. pannello_orario draws a time-over-distance
 * panel from the rows in orario_verificato::controllo and the run in orario_verificato::c. The
 * run's arrays are indexed from corsa::inizio, so metre m sits at index m - inizio. The panel
 * appends its grid, each stretch's line, its name and then the scheduled marks, so later parts
 * paint on top. con_pannello_orario and con_ritardo let the profile and the legend decide
 * beforehand what will be shown.
 */
#include "disegno/corsa_disegno.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "disegno/svg.h"
#include "disegno/tela.h"
#include "model/windows1252.h"
#include "orario/tempi.h"

namespace {

using namespace tela;

double x_metro(double m, double fine) { return sinistra + m / fine * ampiezza; }

std::string sul_quadrante(int64_t s, bool secondi = true) {
  // The double modulo folds negative and past-midnight seconds onto one day: -60 becomes
  // secondi_al_giorno - 60. Without seconds, the last three characters of the clock text are
  // dropped.
  const std::string t = testo_ora(((s % secondi_al_giorno) + secondi_al_giorno) % secondi_al_giorno);
  return secondi ? t : t.substr(0, t.size() - 3);
}

// Rounds seconds up but forgives 1e-6 of float noise: 12.3 gives 13, 12.0000005 gives 12. The cap
// at 1e15 keeps an infinite time inside int64_t before the cast.
int64_t in_su(double s) { return static_cast<int64_t>(std::ceil(std::min(s, 1e15) - 1e-6)); }

// A stretch the run measured, drawn as a line.
bool misurata(const riga_orario& x) {
  // Any other outcome draws no line, even when the row has a run time.
  return x.tempo_corsa && (x.esito == esito_orario::ok || x.esito == esito_orario::stretto ||
                           x.esito == esito_orario::impossibile);
}

bool in_ritardo(const riga_orario& x) {
  return x.esito == esito_orario::stretto || x.esito == esito_orario::impossibile;
}

// The time at metre m since the run left station `prima`, from the run's
// times (which count from the last stop); infinite when not reached.
double da_stazione(const corsa& c, const fermata& prima, int64_t m) {
  const auto i = static_cast<size_t>(m - c.inizio);
  // There is no bounds check, so m, and prima.metro when the station is not a stop, must lie
  // within c.tempo. At a stop the run's times already start from zero, so nothing is subtracted.
  const double base = prima.sosta ? 0 : c.tempo[static_cast<size_t>(prima.metro - c.inizio)];
  return c.tempo[i] - base;
}

}  // namespace

std::string linea_velocita_corsa(const corsa& c, double fine, const std::function<double(double)>& y_kmh) {
  // The check on fine also keeps x_metro from dividing by zero.
  if (c.velocita.empty() || fine <= 0) return {};
  std::vector<punto> p;
  const auto n = static_cast<int64_t>(c.velocita.size());
  // Metres per column of the drawing, at least one.
  const double passo = std::max(1.0, fine / ampiezza);
  for (int64_t i = 0; i < n;) {
    // Each window runs from i to floor(i + passo) inclusive. With passo 2.5, i = 0 covers metres 0
    // to 2, and the next window covers 3 to 5.
    const int64_t fino = std::min<int64_t>(n, static_cast<int64_t>(std::floor((static_cast<double>(i) + passo))) + 1);
    int64_t basso = i, alto = i;
    for (int64_t k = i; k < fino; ++k) {
      if (c.velocita[static_cast<size_t>(k)] < c.velocita[static_cast<size_t>(basso)]) basso = k;
      if (c.velocita[static_cast<size_t>(k)] > c.velocita[static_cast<size_t>(alto)]) alto = k;
    }
    // The two extremes are emitted in metre order so the line never steps backwards. A metre that
    // is both is emitted once.
    for (int64_t k : {std::min(basso, alto), std::max(basso, alto)}) {
      const double m = static_cast<double>(c.inizio + k);
      if (m > fine) continue;
      // The stored speed is in metres per second; multiplying by 3.6 gives the km/h that y_kmh
      // expects.
      const punto q{x_metro(m, fine), y_kmh(c.velocita[static_cast<size_t>(k)] * 3.6)};
      if (p.empty() || p.back().x != q.x || p.back().y != q.y) p.push_back(q);
      if (basso == alto) break;
    }
    i = fino;
  }
  if (p.size() < 2) return {};
  return "<path class=\"velocita-corsa\" d=\"" + dati_percorso(p) +
         "\"><title>corsa più veloce del treno</title></path>\n";
}

bool con_pannello_orario(const orario_verificato& o) { return o.controllo.righe.size() >= 2; }

bool con_ritardo(const orario_verificato& o) {
  // Stops at the first measured stretch that is stretto or impossibile, or at a valid row whose
  // time goes backwards.
  for (const riga_orario& x : o.controllo.righe)
    if ((misurata(x) && in_ritardo(x)) || (x.valido && x.esito == esito_orario::all_indietro)) return true;
  return false;
}

std::string pannello_orario(const orario_verificato& o, double fine, double y0, double y1) {
  const controllo_orario& c = o.controllo;
  std::string s = "<rect class=\"pannello\" x=\"" + numero_svg(sinistra) + "\" y=\"" + numero_svg(y0) + "\" width=\"" +
                  numero_svg(ampiezza) + "\" height=\"" + numero_svg(y1 - y0) + "\"/>\n";

  // The times the panel spans: every valid scheduled time, and where each
  // measured stretch's run ends.
  double tmin = INFINITY, tmax = -INFINITY;
  auto comprendi = [&](double t) { tmin = std::min(tmin, t), tmax = std::max(tmax, t); };
  for (size_t k = 0; k < c.righe.size(); ++k) {
    const riga_orario& x = c.righe[k];
    if (x.valido) comprendi(static_cast<double>(x.continuo));
    // A measured stretch's fastest arrival is the previous row's scheduled time plus the time
    // needed, so a late arrival still falls inside the panel.
    if (k > 0 && misurata(x)) comprendi(static_cast<double>(c.righe[k - 1].continuo) + *x.necessario);
  }
  // With neither a valid time nor a measured stretch, the range stays infinite and only the note
  // is drawn.
  if (!std::isfinite(tmin)) {
    s += "<text class=\"nota\" x=\"" + numero_svg(sinistra + 8) + "\" y=\"" + numero_svg((y0 + y1) / 2) +
         "\">nessun orario valido da mostrare</text>\n";
    return s;
  }
  // About five round steps of time, with room above for the panel's name.
  static constexpr int64_t passi[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
  int64_t passo = passi[std::size(passi) - 1];
  // This picks the smallest step that gives at most five intervals. A span of 1000 s gives 16.7 at
  // 60 s, 8.3 at 120 s and 3.3 at 300 s, so 300 is chosen. Beyond twelve hours of span, one day
  // stays.
  for (int64_t p : passi)
    if ((tmax - tmin) / static_cast<double>(p) <= 5) {
      passo = p;
      break;
    }
  // A little room under the earliest mark too.
  const double t0 =
      std::floor((tmin - (tmax - tmin) * 0.05 - 1) / static_cast<double>(passo)) * static_cast<double>(passo);
  double t1 = std::ceil((tmax + (tmax - tmin) * 0.2 + 1) / static_cast<double>(passo)) * static_cast<double>(passo);
  if (t1 <= t0) t1 = t0 + static_cast<double>(passo);
  // Later times sit higher: t0 maps to the bottom y1 and t1 to the top y0.
  auto y = [&](double t) { return y1 - (t - t0) / (t1 - t0) * (y1 - y0); };
  auto x = [&](double m) { return x_metro(std::clamp(m, 0.0, fine), fine); };

  for (double t = t0; t <= t1 + 0.5; t += static_cast<double>(passo)) {
    s += "<line class=\"griglia\" x1=\"" + numero_svg(sinistra) + "\" x2=\"" + numero_svg(destra) + "\" y1=\"" +
         numero_svg(y(t)) + "\" y2=\"" + numero_svg(y(t)) + "\"/>\n";
    s += "<text class=\"tacca\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(y(t) + 3.5) +
         "\" text-anchor=\"end\">" + sul_quadrante(static_cast<int64_t>(t), false) + "</text>\n";
  }

  // Each measured stretch: the dwell at the station before, then the run,
  // one point per column of the drawing.
  const double metri_per_colonna = std::max(1.0, fine / ampiezza);
  for (size_t k = 1; k < c.righe.size(); ++k) {
    const riga_orario& r = c.righe[k];
    if (!misurata(r) || o.c.velocita.empty()) continue;
    const fermata& prima = c.righe[k - 1].stazione;
    // The run leaves the previous station at its scheduled time plus this row's dwell in seconds.
    // The first two points draw that dwell as a vertical segment.
    const double partenza = static_cast<double>(c.righe[k - 1].continuo) + r.sosta;
    std::vector<punto> p = {{x(prima.metro), y(static_cast<double>(c.righe[k - 1].continuo))},
                            {x(prima.metro), y(partenza)}};
    for (double m = prima.metro + metri_per_colonna; m < r.stazione.metro; m += metri_per_colonna) {
      // Sampling stops at the first metre the run does not reach, and the line then jumps to the
      // final point.
      const double t = da_stazione(o.c, prima, static_cast<int64_t>(m));
      if (!std::isfinite(t)) break;
      p.push_back({x(m), y(partenza + t)});
    }
    // The line ends at the next station at departure plus the run time, so a late stretch ends
    // above that station's mark.
    p.push_back({x(r.stazione.metro), y(partenza + *r.tempo_corsa)});
    std::string classe = in_ritardo(r) ? "corsa-tardi" : "corsa";
    if (r.incerto) classe += " corsa-incerta";
    // Names are converted from Windows-1252 to UTF-8 before escaping, and the run time is rounded
    // up.
    s += "<path class=\"" + classe + "\" data-tratta=\"" + std::string(chiave_esito(r.esito)) + "\" d=\"" +
         dati_percorso(p) + "\"><title>" +
         escape_xml("da " + da_cp1252_a_utf8(prima.nome) + " a " + da_cp1252_a_utf8(r.stazione.nome) +
                    ": corsa più veloce " + testo_durata(in_su(*r.tempo_corsa)) +
                    (r.sosta > 0 ? " dopo la sosta di " + numero_testo(r.sosta) + " s" : "") + ", previsti " +
                    testo_durata(r.intervallo) + " (" + std::string(nome_esito(r.esito)) + ")") +
         "</title></path>\n";
  }

  s += "<text class=\"nome-pannello etichetta\" x=\"" + numero_svg(sinistra + 8) + "\" y=\"" + numero_svg(y0 + 15) +
       "\">orario: previsto e corsa più veloce</text>\n";

  // The scheduled times, over the lines.
  for (size_t k = 0; k < c.righe.size(); ++k) {
    const riga_orario& r = c.righe[k];
    if (!r.valido) continue;
    std::string detto = da_cp1252_a_utf8(r.stazione.nome) + ": previsto " + testo_ora(r.stazione.orario);
    if (k > 0 && r.necessario && misurata(r))
      detto += ", con la corsa più veloce " + sul_quadrante(c.righe[k - 1].continuo + in_su(*r.necessario));
    detto += " (" + std::string(nome_esito(r.esito)) + (r.incerto ? ", non sicuro" : "") + ")";
    const bool male = in_ritardo(r) || r.esito == esito_orario::all_indietro;
    s += "<circle class=\"" + std::string(male ? "orario-tardi" : "orario-previsto") + "\" data-orario=\"" +
         std::string(chiave_esito(r.esito)) + "\" cx=\"" + numero_svg(x(r.stazione.metro)) + "\" cy=\"" +
         numero_svg(y(static_cast<double>(r.continuo))) + "\" r=\"3.4\"><title>" + escape_xml(detto) +
         "</title></circle>\n";
  }
  return s;
}
