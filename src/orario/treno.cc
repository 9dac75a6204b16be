/*
 * Resolves the options of one scenario's train into the values the fastest run counts. Each
 * length, rate and dwell goes through positivo, which keeps a valid value or takes the
 * parametri_treno default and adds a note. Cars and braked mass come from the options, or else
 * from the third and first values of record voce_treno_e_percorso. A braked mass outside its range
 * is clamped, with the ottimista or pessimista flag and a note. The level braking is then scaled
 * from that mass.
 */
#include "orario/treno.h"

#include <algorithm>

#include "orario/tempi.h"

namespace {

// A value that must be above 0 (or at least 0), else its default.
double positivo(double v, double predefinito, bool zero_ammesso, const char* nome, std::vector<std::string>& note) {
  // A NaN fails both tests, so it takes the default.
  if (v > 0 || (zero_ammesso && v == 0)) return v;
  note.push_back(std::string(nome) + " " + numero_testo(v) + " non vale: la corsa usa " + numero_testo(predefinito));
  return predefinito;
}

}  // namespace

treno_corsa risolvi_treno(const parametri_treno& p, const tabella_testata& testata) {
  treno_corsa t;
  t.parametri = p;
  // A default-constructed set holds the default of every value.
  const parametri_treno predefiniti;
  parametri_treno& q = t.parametri;
  q.accelerazione = positivo(p.accelerazione, predefiniti.accelerazione, false, "accelerazione", t.note);
  q.frenatura_100 = positivo(p.frenatura_100, predefiniti.frenatura_100, false, "frenatura", t.note);
  q.lunghezza_locomotiva =
      positivo(p.lunghezza_locomotiva, predefiniti.lunghezza_locomotiva, true, "lunghezza della locomotiva", t.note);
  q.lunghezza_vettura =
      positivo(p.lunghezza_vettura, predefiniti.lunghezza_vettura, true, "lunghezza di una vettura", t.note);
  q.sosta = positivo(p.sosta, predefiniti.sosta, true, "sosta", t.note);
  q.aderenza = positivo(p.aderenza, predefiniti.aderenza, false, "coefficiente di aderenza", t.note);

  const voce& figure = testata[voce_treno_e_percorso];
  const int32_t vetture = p.vetture.value_or(figure.terzo);
  t.vetture = std::max(vetture, 0);
  if (vetture < 0) {
    t.note.push_back(std::to_string(vetture) + " vetture: la corsa conta la sola locomotiva");
    // A negative count is counted as no cars, a shorter train than given, so the run may be
    // quicker.
    t.ottimista = true;
  } else if (vetture == 0) {
    t.note.push_back("nessuna vettura: la corsa conta la sola locomotiva");
  }
  // Far beyond any real train, and still a length a double holds exactly.
  t.lunghezza = q.lunghezza_locomotiva + q.lunghezza_vettura * t.vetture;

  t.massa_frenata_data = p.massa_frenata.value_or(figure.primo);
  t.massa_frenata = std::clamp(t.massa_frenata_data, massa_frenata_minima, massa_frenata_massima);
  if (t.massa_frenata_data < massa_frenata_minima) {
    t.ottimista = true;
    t.note.push_back("massa frenata " + std::to_string(t.massa_frenata_data) + " %: " +
                     (t.massa_frenata_data <= 0 ? "il treno non frenerebbe; " : "") + "la corsa frena come con il " +
                     std::to_string(massa_frenata_minima) + " %, e può essere più veloce del vero");
  } else if (t.massa_frenata_data > massa_frenata_massima) {
    t.pessimista = true;
    t.note.push_back("massa frenata " + std::to_string(t.massa_frenata_data) + " %: nessun treno frena così; la corsa "
                     "frena come con il " + std::to_string(massa_frenata_massima) +
                     " %, e può essere più lenta di quanto dicono i dati");
  }
  // At a braked mass of 80 % and 0.6 m/s² this gives 0.48 m/s². The 250 % cap gives at most 1.5
  // m/s².
  t.frenatura = q.frenatura_100 * t.massa_frenata / 100.0;
  return t;
}
