// The profile panels: per-cell layers as step outlines, features at their
// route metre, station names in the first free row above, and the route axis.
#include "disegno/profilo.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "disegno/corsa_disegno.h"
#include "disegno/svg.h"
#include "disegno/tela.h"
#include "model/dimensioni.h"

namespace {

using namespace tela;

// One profilo holds the scene and the optional timetable by reference and is used once, so both
// must outlive disegna.
class profilo {
 public:
  profilo(const scena& s, const orario_verificato* orario) : s_(s), orario_(orario) {}

  // The panels stack top-down with 12 px between them: station-name rows, gradient, speed, the
  // optional timetable, adhesion, mountain and signs. Each panel's top is the previous panel's
  // bottom plus spazio, so changing one height shifts everything below.
  std::string disegna(double& y) {
    std::string o = "<g id=\"profilo\">\n";
    // This placer is used only by the station names; the speed labels, sign texts and axis each
    // get their own.
    piazzatore etichette;

    // Station names in up to three rows above the panels.
    const double righe_nomi = 3, riga = 15;
    const double y_nomi = y + 4;
    // cima is the top of the first panel, under three 15 px name rows and a 6 px gap.
    const double cima = y_nomi + righe_nomi * riga + 6;
    constexpr double spazio = 12;
    const double altezza_pendenza = 130, altezza_velocita = 150, altezza_orario = 150, altezza_aderenza = 60,
                 altezza_montagna = 24, altezza_segni = 40;

    // Starting both bounds at 0 keeps the zero line inside the gradient's range.
    double gmin = 0, gmax = 0;
    for (double v : s_.pendenza) gmin = std::min(gmin, v), gmax = std::max(gmax, v);
    auto [pendenza, passo_p] = scala_valori(gmin, gmax, cima, cima + altezza_pendenza);
    // The speed scale is at least 10 and covers slowdowns and indicators, so their bars and
    // diamonds stay inside the panel.
    double vmax = 10;
    for (double v : s_.velocita) vmax = std::max(vmax, v);
    for (const auto& r : s_.rallentamenti) vmax = std::max<double>(vmax, r.valore);
    for (const auto& i : s_.indicatori) vmax = std::max<double>(vmax, i.valore);
    auto [velocita, passo_v] = scala_valori(0, vmax, pendenza.y1 + spazio, pendenza.y1 + spazio + altezza_velocita);
    // The timetable's panel under the speed's, when there are times to show.
    const bool con_orario = orario_ && con_pannello_orario(*orario_);
    const double y_orario = velocita.y1 + spazio;
    // Without a timetable panel, adhesion follows the speed panel directly.
    const double sopra_aderenza = con_orario ? y_orario + altezza_orario : velocita.y1;
    double amax = 100;
    for (double v : s_.aderenza) amax = std::max(amax, v);
    auto [aderenza, passo_a] = scala_valori(0, amax, sopra_aderenza + spazio, sopra_aderenza + spazio + altezza_aderenza);
    // The mountain and sign strips have no value axis; the range 0 to 1 only keeps pannello::y
    // from dividing by zero.
    pannello montagna{aderenza.y1 + spazio, aderenza.y1 + spazio + altezza_montagna, 0, 1};
    pannello segni{montagna.y1 + spazio, montagna.y1 + spazio + altezza_segni, 0, 1};
    // fondo is the bottom of the last panel, used by the guides, the station areas and the axis.
    const double fondo = segni.y1;

    // The frames are drawn first so all content paints over them. The timetable panel draws its
    // own frame in pannello_orario.
    o += cornice_pannello(pendenza, "pendenza ‰", passo_p);
    o += cornice_pannello(velocita, "velocità km/h", passo_v);
    o += cornice_pannello(aderenza, "aderenza", passo_a);
    // A zero step and an empty name give a bare frame.
    o += cornice_pannello(montagna, "", 0);
    o += cornice_pannello(segni, "", 0);
    o += "<text class=\"tacca\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(montagna.y1 - 8) +
         "\" text-anchor=\"end\">montagna</text>\n";
    o += "<text class=\"tacca\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(segni.y1 - 16) +
         "\" text-anchor=\"end\">segnali</text>\n";
    o += "<text class=\"tacca\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(segni.y1 - 5) +
         "\" text-anchor=\"end\">e cartelli</text>\n";

    // Station areas behind everything, across all panels.
    for (const auto& a : s_.aree_stazione)
      if (a.a > 0 && a.da < s_.fine) {
        if (a.oltre_fine)
          o += rettangolo_metri(a.da, a.a, cima, fondo, "area-oltre-fine", " " + dati_avviso) + ">" +
               titolo_avviso("area di " + a.dettaglio) + "</rect>\n";
        else
          o += rettangolo_metri(a.da, a.a, cima, fondo, "area-stazione") + "/>\n";
      }

    // Mountain sections: a tint in the gradient panel, blocks in their strip.
    for (const auto& m : s_.montagne) {
      o += rettangolo_metri(m.da, m.a, pendenza.y0, pendenza.y1, "tinta-montagna") + "/>\n";
      o += rettangolo_metri(m.da, m.a, montagna.y0 + 3, montagna.y1 - 3, "montagna",
                            " fill=\"" + colore_montagna(m.valore) + "\"") +
           "><title>" + escape_xml(m.dettaglio) + "</title></rect>\n";
      // The section's number is drawn only when its block is at least 4 px wider than the text.
      const double x0 = x_metro(m.da), x1 = x_metro(m.a);
      const std::string t = std::to_string(m.valore);
      if (x1 - x0 > larghezza_testo(t, 10) + 4)
        o += "<text class=\"tacca\" x=\"" + numero_svg((x0 + x1) / 2) + "\" y=\"" + numero_svg(montagna.y1 - 8) +
             "\" text-anchor=\"middle\" fill=\"#ffffff\" style=\"fill:#ffffff\">" + t + "</text>\n";
    }

    // Gradient: filled to zero, then the outline.
    {
      std::vector<punto> g = gradini(s_.pendenza, pendenza);
      if (!g.empty()) {
        std::vector<punto> area = g;
        // The two extra points drop to the zero line, closing the filled area back along it.
        area.push_back({g.back().x, pendenza.y(0)});
        area.push_back({g.front().x, pendenza.y(0)});
        o += "<path class=\"pendenza-area\" d=\"" + dati_percorso(area) + "Z\"/>\n";
        o += "<path class=\"pendenza\" d=\"" + dati_percorso(g) + "\"/>\n";
      }
    }

    // Speed: slowdowns as bars up to their speed, then the line speed.
    for (const auto& r : s_.rallentamenti) {
      // Each slowdown is a bar from its speed down to the panel's bottom.
      if (r.oltre_fine)
        o += rettangolo_metri(r.da, r.a, velocita.y(r.valore), velocita.y1, "rallentamento rallentamento-oltre-fine",
                              " " + dati_avviso) +
             ">" + titolo_avviso(r.dettaglio) + "</rect>\n";
      else
        o += rettangolo_metri(r.da, r.a, velocita.y(r.valore), velocita.y1, "rallentamento") + "><title>" +
             escape_xml(r.dettaglio) + "</title></rect>\n";
    }
    {
      std::vector<punto> v = gradini(s_.velocita, velocita);
      if (!v.empty()) o += "<path class=\"velocita\" d=\"" + dati_percorso(v) + "\"/>\n";
    }
    // The run's speed line reuses the speed panel's mapping, so it lines up with the line speed.
    if (orario_) o += linea_velocita_corsa(orario_->c, s_.fine, [&](double kmh) { return velocita.y(kmh); });
    // Its own frame over the station areas: the lines of time stay clear.
    if (con_orario) o += pannello_orario(*orario_, s_.fine, y_orario, y_orario + altezza_orario);
    {
      // Slowdown numbers are placed first and so win space over indicator texts.
      piazzatore etichette_velocita;
      for (const auto& r : s_.rallentamenti) {
        // The label is centred on the clamped extent: da -200, a 600 and fine 1000 give metre 300.
        const double x = x_metro((std::clamp<double>(r.da, 0, s_.fine) + std::clamp<double>(r.a, 0, s_.fine)) / 2);
        const std::string t = std::to_string(r.valore);
        const double l = larghezza_testo(t, 10, true), yt = velocita.y(r.valore) - 3;
        // A label that would rise above the panel top is left out.
        if (yt - 10 < velocita.y0) continue;
        // Some room around each, so that a long run of slowdowns is not a wall of numbers.
        if (!etichette_velocita.prova({x - l / 2 - 8, yt - 10, x + l / 2 + 8, yt + 2})) continue;
        o += "<text class=\"etichetta velocita-rallentamento\" x=\"" + numero_svg(x) + "\" y=\"" + numero_svg(yt) +
             "\" text-anchor=\"middle\">" + t + "</text>\n";
      }
      for (const auto& s : s_.indicatori) {
        if (!nel_tratto(s.metro)) continue;
        const punto q{x_metro(s.metro), velocita.y(s.valore)};
        // The halo is appended before the diamond, so it paints under it.
        if (s.oltre_fine) o += alone(q, 8, s.dettaglio);
        o += rombo_profilo(q, s);
        const double l = larghezza_testo(s.testo, 10);
        // Past etichette_massime indicators, no indicator text is drawn at all; the diamonds still
        // are.
        if (q.y - 16 < velocita.y0 || s_.indicatori.size() > etichette_massime) continue;
        if (etichette_velocita.prova({q.x - l / 2 - 1, q.y - 17, q.x + l / 2 + 1, q.y - 6}))
          o += "<text class=\"etichetta velocita-indicatore\" x=\"" + numero_svg(q.x) + "\" y=\"" +
               numero_svg(q.y - 8) + "\" text-anchor=\"middle\">" + escape_xml(s.testo) + "</text>\n";
      }
    }

    // Adhesion.
    {
      std::vector<punto> a = gradini(s_.aderenza, aderenza);
      if (!a.empty()) o += "<path class=\"aderenza\" d=\"" + dati_percorso(a) + "\"/>\n";
    }

    // Signals, signs and warning points along the route.
    {
      // ys is the signals' row. Signs sit below it, from ys + 8 to ys + 15.
      const double ys = segni.y0 + 12;
      for (const auto& s : s_.avvisi)
        if (nel_tratto(s.metro))
          o += "<polygon class=\"avviso\" points=\"" + numero_svg(x_metro(s.metro)) + "," + numero_svg(ys - 4) + " " +
               numero_svg(x_metro(s.metro) + 4) + "," + numero_svg(ys + 3) + " " + numero_svg(x_metro(s.metro) - 4) +
               "," + numero_svg(ys + 3) + "\">" + suggerimento(s) + "</polygon>\n";
      for (const auto& s : s_.segnali) {
        if (!nel_tratto(s.metro)) continue;
        if (s.oltre_fine) o += alone({x_metro(s.metro), ys}, 7, s.dettaglio);
        o += "<circle class=\"segnale\" cx=\"" + numero_svg(x_metro(s.metro)) + "\" cy=\"" + numero_svg(ys) +
             "\" r=\"3.6\">" + suggerimento(s) + "</circle>\n";
      }
      // A sign's text goes beside its mark when it covers no other mark.
      piazzatore etichette_cartelli;
      // Reserving every sign's box before any text is placed stops a text from covering a sign
      // further along.
      for (const auto& s : s_.cartelli)
        if (nel_tratto(s.metro))
          etichette_cartelli.riserva({x_metro(s.metro) - 4, ys + 7, x_metro(s.metro) + 4, ys + 16});
      for (const auto& s : s_.cartelli) {
        if (!nel_tratto(s.metro)) continue;
        const double x = x_metro(s.metro);
        if (s.oltre_fine) o += alone({x, ys + 11.5}, 7.5, s.dettaglio);
        o += "<rect class=\"cartello\" x=\"" + numero_svg(x - 3.5) + "\" y=\"" + numero_svg(ys + 8) +
             "\" width=\"7\" height=\"7\">" + suggerimento(s) + "</rect>\n";
        const double l = larghezza_testo(s.testo, 10.5);
        // A text is drawn only if it ends before the right edge and its box is free.
        if (x + 6 + l < destra && etichette_cartelli.prova({x + 5, ys + 6, x + 7 + l, ys + 19}))
          o += "<text class=\"etichetta nome-cartello\" x=\"" + numero_svg(x + 6) + "\" y=\"" + numero_svg(ys + 16) +
               "\">" + escape_xml(s.testo) + "</text>\n";
      }
    }

    // The end of the route when features reach past it.
    if (s_.fine > s_.lunghezza && s_.lunghezza > 0) {
      const double x = x_metro(s_.lunghezza);
      o += "<line class=\"guida-fine\" x1=\"" + numero_svg(x) + "\" x2=\"" + numero_svg(x) + "\" y1=\"" +
           numero_svg(cima) + "\" y2=\"" + numero_svg(fondo) + "\"><title>fine del percorso, " + metri(s_.lunghezza) +
           "</title></line>\n";
    }

    // Station guides with their names above, in the first free row.
    for (const auto& s : s_.stazioni) {
      if (!nel_tratto(s.metro)) continue;
      const double x = x_metro(s.metro);
      const double l = larghezza_testo(s.testo, 12, true);
      // The name is kept between 40 px left of the frame and 4 px short of the drawing's right
      // edge.
      const double x0 = std::clamp(x - l / 2, sinistra - 40, larghezza - 4 - l);
      double y_guida = cima;
      std::string nome;
      // Rows are tried from the lowest (r = 2, baseline y_nomi + 42) up to the highest (r = 0,
      // y_nomi + 12). If none is free, the name is dropped and the guide starts at cima.
      for (int r = static_cast<int>(righe_nomi) - 1; r >= 0; --r) {
        const double yt = y_nomi + riga * (r + 1) - 3;
        if (etichette.prova({x0 - 3, yt - 12, x0 + l + 3, yt + 3})) {
          nome = "<text class=\"etichetta nome-stazione\" x=\"" + numero_svg(x0) + "\" y=\"" + numero_svg(yt) + "\">" +
                 escape_xml(s.testo) + "</text>\n";
          y_guida = yt + 3;
          break;
        }
      }
      // The closing quote of the class is inside classe, so dati_avviso can follow it as its own
      // attribute before data-guida.
      const std::string classe = s.oltre_fine ? "guida-oltre-fine\" " + dati_avviso : std::string("guida-stazione\"");
      o += "<line class=\"" + classe + " data-guida=\"stazione\" x1=\"" + numero_svg(x) + "\" x2=\"" + numero_svg(x) +
           "\" y1=\"" + numero_svg(y_guida) + "\" y2=\"" + numero_svg(fondo) + "\">" +
           (s.oltre_fine ? titolo_avviso(s.dettaglio) : suggerimento(s)) + "</line>\n" + nome;
    }

    // The axis goes under the last panel and moves y below itself.
    o += asse(fondo, y);
    o += "</g>\n";
    return o;
  }

 private:
  double x_metro(double m) const { return sinistra + m / s_.fine * ampiezza; }
  // Both ends are inclusive, so a feature exactly at the end of the span is drawn.
  bool nel_tratto(int64_t m) const { return m >= 0 && m <= s_.fine; }

  struct pannello {
    double y0 = 0, y1 = 0;
    double vmin = 0, vmax = 1;
    // vmin maps to the bottom y1 and vmax to the top y0, so vmax must differ from vmin.
    double y(double v) const { return y1 - (v - vmin) / (vmax - vmin) * (y1 - y0); }
  };

  // A panel frame with its name, and its value axis when `passo` > 0.
  std::string cornice_pannello(const pannello& p, const char* nome, double passo) const {
    std::string o = "<rect class=\"pannello\" x=\"" + numero_svg(sinistra) + "\" y=\"" + numero_svg(p.y0) +
                    "\" width=\"" + numero_svg(ampiezza) + "\" height=\"" + numero_svg(p.y1 - p.y0) + "\"/>\n";
    if (passo > 0) {
      // The extra half step lets the top tick through despite rounding. A value within half a step
      // of zero is drawn as the zero line and labelled 0, not as a tiny residue.
      for (double v = p.vmin; v <= p.vmax + passo / 2; v += passo) {
        const double y = p.y(v);
        o += "<line class=\"" + std::string(std::abs(v) < passo / 2 ? "zero" : "griglia") + "\" x1=\"" +
             numero_svg(sinistra) + "\" x2=\"" + numero_svg(destra) + "\" y1=\"" + numero_svg(y) + "\" y2=\"" +
             numero_svg(y) + "\"/>\n";
        o += "<text class=\"tacca\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(y + 3.5) +
             "\" text-anchor=\"end\">" + numero_svg(std::abs(v) < passo / 2 ? 0 : v, 2) + "</text>\n";
      }
    }
    if (*nome)
      o += "<text class=\"nome-pannello etichetta\" x=\"" + numero_svg(sinistra + 8) + "\" y=\"" +
           numero_svg(p.y0 + 15) + "\">" + escape_xml(nome) + "</text>\n";
    return o;
  }

  // A value range that starts and ends on round ticks, about five of them,
  // with room at the top for the panel's name.
  static std::pair<pannello, double> scala_valori(double vmin, double vmax, double y0, double y1) {
    // A flat range is widened by 5 each way, so the panel still has a span.
    if (vmax - vmin < 1e-9) {
      vmin -= 5;
      vmax += 5;
    }
    // The 15% added on top leaves room for the panel's name above the highest value.
    vmax += (vmax - vmin) * 0.15;
    const double passo = passo_tondo((vmax - vmin) / 5);
    pannello p;
    p.y0 = y0;
    p.y1 = y1;
    // The 1e-9 slack keeps a bound already on a tick from snapping a whole step outward. With a
    // step of 25, a padded vmax of 115 becomes 125.
    p.vmin = std::floor(vmin / passo + 1e-9) * passo;
    p.vmax = std::ceil(vmax / passo - 1e-9) * passo;
    if (p.vmax <= p.vmin) p.vmax = p.vmin + passo;
    return {p, passo};
  }

  // The step outline of a per-cell layer in screen space.
  std::vector<punto> gradini(const std::vector<double>& valori, const pannello& p) const {
    // The value computed is one cell's width in pixels, so its reciprocal passed below is cells
    // per pixel. Outline x comes back in cells, is turned into metres, capped at fine, then mapped
    // to the screen.
    const double celle_per_pixel = static_cast<double>(metri_per_cella) / s_.fine * ampiezza;
    std::vector<punto> contorno = profilo_a_gradini(valori, 1 / celle_per_pixel);
    for (punto& q : contorno) q = {x_metro(std::min<double>(q.x * metri_per_cella, s_.fine)), p.y(q.y)};
    return contorno;
  }

  // Both ends are clamped to the span, and the width is at least 1.5 px, so a short item still
  // shows. The tag is left open: callers close it with "/>" or add a title and "</rect>".
  std::string rettangolo_metri(double da, double a, double y0, double y1, const char* classe,
                               const std::string& extra = {}) const {
    da = std::clamp<double>(da, 0, s_.fine);
    a = std::clamp<double>(a, 0, s_.fine);
    double x0 = x_metro(da), x1 = std::max(x_metro(a), x0 + 1.5);
    return "<rect class=\"" + std::string(classe) + "\"" + extra + " x=\"" + numero_svg(x0) + "\" y=\"" +
           numero_svg(y0) + "\" width=\"" + numero_svg(x1 - x0) + "\" height=\"" + numero_svg(y1 - y0) + "\"";
  }

  std::string rombo_profilo(punto q, const scena::segno& s) const {
    const double r = 4.5;
    return "<polygon class=\"indicatore\" points=\"" + numero_svg(q.x) + "," + numero_svg(q.y - r) + " " +
           numero_svg(q.x + r) + "," + numero_svg(q.y) + " " + numero_svg(q.x) + "," + numero_svg(q.y + r) + " " +
           numero_svg(q.x - r) + "," + numero_svg(q.y) + "\">" + suggerimento(s) + "</polygon>\n";
  }

  // The route axis: km ticks, and the chainage under each when the files
  // have references.
  std::string asse(double fondo, double& y) {
    std::string o;
    const double passo = passo_tondo(s_.fine / 10.0);
    const bool con_progressiva = !s_.riferimenti.empty();
    piazzatore etichette;
    for (double m = 0; m <= s_.fine + 1e-6; m += passo) {
      const double x = x_metro(m);
      o += "<line class=\"zero\" x1=\"" + numero_svg(x) + "\" x2=\"" + numero_svg(x) + "\" y1=\"" + numero_svg(fondo) +
           "\" y2=\"" + numero_svg(fondo + 5) + "\"/>\n";
      // Centred on the tick, or beside it at the ends of the axis.
      auto piazza = [&](const std::string& testo, double corpo, double y_base, const char* classe) {
        const double l = larghezza_testo(testo, corpo);
        double x0 = x - l / 2;
        const char* ancora = "middle";
        // At either end the label is anchored to the tick's side instead of centred. x0 only
        // shapes the collision box, since the text keeps x with the matching anchor.
        if (x0 < sinistra - 2) x0 = x, ancora = "start";
        if (x0 + l > destra + 2) x0 = x - l, ancora = "end";
        if (!etichette.prova({x0 - 3, y_base - 11, x0 + l + 3, y_base + 1})) return false;
        o += "<text class=\"" + std::string(classe) + "\" x=\"" + numero_svg(x) + "\" y=\"" + numero_svg(y_base) +
             "\" text-anchor=\"" + ancora + "\">" + escape_xml(testo) + "</text>\n";
        return true;
      };
      if (piazza(chilometri(m), 10.5, fondo + 17, "tacca") && con_progressiva)
        piazza(progressiva(s_.riferimenti, static_cast<int64_t>(m)), 10, fondo + 31, "tacca-progressiva");
    }
    o += "<text class=\"tacca\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(fondo + 17) +
         "\" text-anchor=\"end\">km</text>\n";
    if (con_progressiva) {
      o += "<text class=\"tacca-progressiva\" x=\"" + numero_svg(sinistra - 6) + "\" y=\"" + numero_svg(fondo + 31) +
           "\" text-anchor=\"end\">pk</text>\n";
      for (const auto& r : s_.riferimenti) {
        if (!nel_tratto(r.metro)) continue;
        const double x = x_metro(r.metro);
        o += "<polygon class=\"riferimento\" points=\"" + numero_svg(x) + "," + numero_svg(fondo) + " " +
             numero_svg(x + 4) + "," + numero_svg(fondo + 6) + " " + numero_svg(x - 4) + "," + numero_svg(fondo + 6) +
             "\"><title>" +
             escape_xml("riferimento: " + metri(r.metro) + " del percorso = progressiva " +
                        progressiva(s_.riferimenti, r.metro)) +
             "</title></polygon>\n";
      }
    }
    y = fondo + (con_progressiva ? 40 : 26);
    return o;
  }

  // These wrappers pass the scene to the shared tela helpers.
  std::string titolo_avviso(const std::string& dettaglio) const { return tela::titolo_avviso(s_, dettaglio); }
  std::string alone(punto q, double r, const std::string& dettaglio) const {
    return tela::alone(s_, q, r, dettaglio);
  }

  const scena& s_;
  const orario_verificato* orario_;
};

}  // namespace

std::string disegna_profilo(const scena& s, const orario_verificato* orario, double& y) {
  // A temporary profilo is built and drawn at once, so the references it holds do not outlive this
  // call.
  return profilo(s, orario).disegna(y);
}
