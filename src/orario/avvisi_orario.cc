// The timetable's warnings and their words.
#include <algorithm>
#include <cmath>

#include "model/windows1252.h"
#include "orario/controllo.h"
#include "orario/tempi.h"

namespace {

// Pads only 0 to 9 with a leading zero, so 5 gives "05"; a negative or two-digit reading such as
// -5 or 75 is printed as read, which keeps an invalid minute or second visible in the warning.
std::string due_cifre(int32_t v) { return v >= 0 && v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// At least `s` seconds, in whole seconds.
int64_t in_su(double s) { return static_cast<int64_t>(std::ceil(std::min(s, 1e15) - 1e-6)); }

// The shared opening of the stretch warnings, with both names turned from Windows-1252 into UTF-8;
// stations A and B 1200 m apart give "da A a B, 1200 m: ".
std::string tratto(std::string_view da, std::string_view a, int64_t metri) {
  return "da " + da_cp1252_a_utf8(da) + " a " + da_cp1252_a_utf8(a) + ", " + std::to_string(metri) + " m: ";
}

}  // namespace

// Lists every rule the reading breaks, not only the first. 25:70:05 gives "le ore vanno da 0 a 23;
// i minuti vanno da 0 a 59", then the value the build stored in its place.
std::string testo_orario_non_valido(const orario_letto& l, int32_t salvato) {
  std::string perche;
  // Puts "; " only between reasons, never before the first.
  auto aggiungi = [&](const char* t) { perche += (perche.empty() ? "" : "; ") + std::string(t); };
  if (l.ore < 0 || l.minuti < 0 || l.secondi < 0) aggiungi("un orario non ha valori negativi");
  if (l.ore >= 24) aggiungi("le ore vanno da 0 a 23");
  if (l.minuti >= 60) aggiungi("i minuti vanno da 0 a 59");
  if (l.secondi >= 60) aggiungi("i secondi vanno da 0 a 59");
  return std::to_string(l.ore) + ":" + due_cifre(l.minuti) + ":" + due_cifre(l.secondi) + " non è un orario: " +
         perche + "; la costruzione salva " + testo_ora(salvato);
}

std::string testo_orario_all_indietro(int32_t orario, std::string_view nome_prima, int32_t orario_prima) {
  // The step taken forward through midnight, in 64 bits. For 12:00 (43200) after 13:31 (48660) it
  // is 43200 - 48660 + 86400 = 80940 s, about 22.5 h, too long to count as a run past midnight.
  const int64_t avanti = static_cast<int64_t>(orario) - orario_prima + secondi_al_giorno;
  return testo_ora(orario) + " viene prima di " + testo_ora(orario_prima) + ", l'orario di " +
         da_cp1252_a_utf8(nome_prima) + ", la stazione prima: l'orario va all'indietro (passando la mezzanotte " +
         "sarebbero " + testo_durata(avanti) + " di viaggio, e una corsa passa la mezzanotte solo se ne bastano " +
         "meno di 12 ore)";
}

std::string testo_orario_impossibile(std::string_view da, std::string_view a, int64_t metri, int64_t previsti,
                                     double servono) {
  // in_su takes 1e-6 off before rounding up, so 120.0000004 s prints as 120 and not 121, matching
  // the microsecond tolerance of the check.
  return tratto(da, a, metri) + "previsti " + testo_durata(previsti) + ", ne servono almeno " +
         testo_durata(in_su(servono)) + " alle velocità della linea, senza accelerare né frenare";
}

std::string testo_orario_stretto(std::string_view da, std::string_view a, int64_t metri, int64_t previsti,
                                 double corsa, double sosta) {
  std::string t = tratto(da, a, metri) + "previsti " + testo_durata(previsti) + ", ne servono almeno " +
                  testo_durata(in_su(corsa + sosta)) + " con la corsa più veloce di questo treno";
  // With a dwell, the total is rounded as one sum, and the run alone is rounded on its own inside
  // the brackets.
  if (sosta > 0)
    t += " (" + testo_durata(in_su(corsa)) + ") e la sosta di " + numero_testo(sosta) + " s a " +
         da_cp1252_a_utf8(da);
  return t;
}

std::vector<diagnostica> avvisi_orario(const controllo_orario& c) {
  std::vector<diagnostica> avvisi;
  for (size_t k = 0; k < c.righe.size(); ++k) {
    const riga_orario& x = c.righe[k];
    // Rows with no reader data have no place to point at; uncertain verdicts give no warning by
    // design.
    if (!x.letto || x.incerto) continue;
    const fermata& f = x.stazione;
    diagnostica d;
    d.dove = x.letto->dove;
    switch (x.esito) {
      case esito_orario::non_valido:
        d.codice = codice_avviso::orario_non_valido;
        d.testo = testo_orario_non_valido(*x.letto, f.orario);
        break;
      case esito_orario::all_indietro:
        d.codice = codice_avviso::orario_all_indietro;
        // Reading row k - 1 is sound here: controlla_orario gives row 0 only partenza or
        // non_valido, so these cases arise only for k of 1 or more.
        d.testo = testo_orario_all_indietro(f.orario, c.righe[k - 1].stazione.nome, c.righe[k - 1].stazione.orario);
        break;
      case esito_orario::impossibile:
        d.codice = codice_avviso::orario_impossibile;
        d.testo = testo_orario_impossibile(c.righe[k - 1].stazione.nome, f.nome, f.metro - c.righe[k - 1].stazione.metro,
                                           x.intervallo, x.tempo_linea);
        break;
      case esito_orario::stretto:
        d.codice = codice_avviso::orario_stretto;
        d.testo = testo_orario_stretto(c.righe[k - 1].stazione.nome, f.nome, f.metro - c.righe[k - 1].stazione.metro,
                                       x.intervallo, *x.tempo_corsa, x.sosta);
        break;
      // partenza, ok and non_calcolabile give no warning.
      default: continue;
    }
    d.livello = proprieta(d.codice).livello;
    // The earlier station's time becomes the related place. This happens only when its row has
    // reader data, and never for non_valido, which concerns one time alone.
    if (k > 0 && d.codice != codice_avviso::orario_non_valido && c.righe[k - 1].letto)
      d.correlati.push_back({c.righe[k - 1].letto->dove, "l'orario di " + da_cp1252_a_utf8(c.righe[k - 1].stazione.nome) +
                                                             ", la stazione prima: " +
                                                             testo_ora(c.righe[k - 1].stazione.orario)});
    avvisi.push_back(std::move(d));
  }
  return avvisi;
}
