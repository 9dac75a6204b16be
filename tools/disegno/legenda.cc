// The legend: samples drawn with the drawing's own classes, in rows that wrap
// at the frame's right edge.
#include "disegno/legenda.h"

#include <string_view>
#include <vector>

#include "disegno/corsa_disegno.h"
#include "disegno/svg.h"
#include "disegno/tela.h"

// Entries flow left to right and wrap to a new row 22 px lower. Then the notes follow, and y ends
// under them.
std::string disegna_legenda(const scena& s, bool con_mappa, const orario_verificato* orario, double& y) {
  using namespace tela;
  std::string o = "<g id=\"legenda\">\n";
  struct voce_legenda {
    std::string simbolo;  // drawn around (0, 0), 26 px wide
    const char* testo;
  };
  // The base entries always appear, except the two that are the map's alone. The optional ones are
  // appended to the copy below.
  const std::vector<voce_legenda> voci = {
      {"<line class=\"binario\" x1=\"-11\" x2=\"11\" y1=\"0\" y2=\"0\"/>", "linea"},
      {"<circle class=\"stazione\" r=\"5.5\"/>", "stazione (fermata)"},
      {"<rect class=\"area-stazione\" x=\"-11\" y=\"-7\" width=\"22\" height=\"14\"/>"
       "<line class=\"guida-stazione\" x1=\"0\" x2=\"0\" y1=\"-7\" y2=\"7\"/>",
       "area di stazione"},
      {"<circle class=\"segnale\" r=\"3.8\"/>", "segnale"},
      {"<rect class=\"cartello\" x=\"-4\" y=\"-4\" width=\"8\" height=\"8\"/>", "cartello"},
      {"<polygon class=\"indicatore\" points=\"0,-5 5,0 0,5 -5,0\"/>", "indicatore di velocità"},
      {"<line class=\"rallentamento-mappa\" x1=\"-11\" x2=\"11\" y1=\"0\" y2=\"0\"/>", "rallentamento"},
      {"<polygon class=\"avviso\" points=\"0,-4.5 4.5,3.6 -4.5,3.6\"/>", "avviso di rallentamento"},
      {"<path class=\"pendenza-area\" d=\"M-11 4L-4 4L-4 -3L11 -3L11 6L-11 6Z\"/>"
       "<path class=\"pendenza\" d=\"M-11 4L-4 4L-4 -3L11 -3\"/>",
       "pendenza"},
      {"<path class=\"velocita\" d=\"M-11 -3L0 -3L0 4L11 4\"/>", "velocità di linea"},
      {"<path class=\"aderenza\" d=\"M-11 -2L11 -2\"/>", "aderenza"},
      {"<rect x=\"-11\" y=\"-6\" width=\"22\" height=\"12\" fill=\"" + colore_montagna(2) + "\"/>",
       "sezione di montagna"},
  };
  std::vector<voce_legenda> tutte = voci;
  if (orario) {
    tutte.push_back({"<path class=\"velocita-corsa\" d=\"M-11 4L-3 -3L11 -3\"/>", "corsa più veloce"});
    // The scheduled-time sample uses the same test the profile uses to decide whether to draw the
    // timetable panel.
    if (con_pannello_orario(*orario)) {
      tutte.push_back({"<circle class=\"orario-previsto\" r=\"3.4\"/>", "orario previsto"});
      // The lateness sample appears only when the panel has something drawn red.
      if (con_ritardo(*orario))
        tutte.push_back({"<path class=\"corsa-tardi\" d=\"M-11 5L11 -5\"/><circle class=\"orario-tardi\" r=\"3.4\"/>",
                         "in ritardo o all'indietro"});
    }
  }
  // This uses the same count of features past the end that the title and the stylesheet use.
  if (oltre_la_fine(s) > 0)
    tutte.push_back({"<circle class=\"oltre-fine\" r=\"7\"/><circle class=\"segnale\" r=\"3.6\"/>",
                     "oltre la fine del percorso"});
  // riga is the baseline of the current row, 14 px under the incoming y.
  double x = sinistra, riga = y + 14;
  for (const auto& v : tutte) {
    // The track and the station mark are the map's alone.
    if (!con_mappa && (v.testo == std::string_view("linea") || v.testo == std::string_view("stazione (fermata)")))
      continue;
    // An entry is 30 px of symbol and gap plus its text at 11 px. An entry wider than the whole
    // row still overflows after wrapping.
    const double l = 30 + larghezza_testo(v.testo, 11);
    if (x + l > destra) {
      x = sinistra;
      riga += 22;
    }
    // The symbol is centred 12 px in from the entry's left, and the text starts at 28 px.
    o += "<g transform=\"translate(" + numero_svg(x + 12) + " " + numero_svg(riga) + ")\">" + v.simbolo + "</g>\n";
    o += "<text class=\"nota\" x=\"" + numero_svg(x + 28) + "\" y=\"" + numero_svg(riga + 4) + "\">" +
         escape_xml(v.testo) + "</text>\n";
    x += l + 14;
  }
  // The unit note goes on its own row below the last row of samples.
  riga += 22;
  std::string nota = "pendenza in millesimi, velocità in km/h; i segni stanno al metro del percorso della loro cella";
  if (!s.riferimenti.empty()) nota += "; progressiva crescente con il percorso dai riferimenti";
  o += "<text class=\"nota\" x=\"" + numero_svg(sinistra) + "\" y=\"" + numero_svg(riga + 2) + "\">" +
       escape_xml(nota) + "</text>\n";
  // With a timetable, a second note line follows 16 px lower.
  if (orario) {
    riga += 16;
    o += "<text class=\"nota\" x=\"" + numero_svg(sinistra) + "\" y=\"" + numero_svg(riga + 2) + "\">" +
         escape_xml("la corsa più veloce con i valori predefiniti del treno (scenario timetable li mostra e li "
                    "cambia), ogni tratta partendo all'orario della stazione prima") +
         "</text>\n";
  }
  o += "</g>\n";
  // y ends 6 px under the last note.
  y = riga + 6;
  return o;
}
