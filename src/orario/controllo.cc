/*
 * Gives each station's scheduled time one verdict, judged against the station before and against
 * the times of a fastest run. controlla_orario walks the stations in order, carrying a count of
 * days passed at midnight so every row also has a time on one continuous clock. For each row it
 * checks, in order, validity, the validity of the station before, a backwards step, the line-speed
 * time, and then the run plus dwell. verifica_orario builds the stations, train and run from a
 * built model, then checks against them. nome_esito and chiave_esito turn a verdict into words or
 * a key.
 */
#include "orario/controllo.h"

#include <cmath>

namespace {

// A scheduled step short of the needed time by at most this much still passes.
constexpr double tolleranza = 1e-6;  // s

}  // namespace

std::string_view nome_esito(esito_orario e) {
  switch (e) {
    case esito_orario::partenza: return "partenza";
    case esito_orario::ok: return "ok";
    case esito_orario::stretto: return "stretto";
    case esito_orario::impossibile: return "impossibile";
    case esito_orario::all_indietro: return "all'indietro";
    case esito_orario::non_valido: return "non valido";
    case esito_orario::non_calcolabile: return "non calcolabile";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

std::string_view chiave_esito(esito_orario e) {
  switch (e) {
    case esito_orario::partenza: return "departure";
    case esito_orario::ok: return "ok";
    case esito_orario::stretto: return "tight";
    case esito_orario::impossibile: return "impossible";
    case esito_orario::all_indietro: return "backwards";
    case esito_orario::non_valido: return "invalid";
    case esito_orario::non_calcolabile: return "unknown";
  }
  return "?";
}

controllo_orario controlla_orario(const std::vector<fermata>& fermate, const corsa& c, const treno_corsa& t,
                                  const std::vector<orario_letto>& letti) {
  controllo_orario r;
  r.treno = t;
  r.note = t.note;
  r.note.insert(r.note.end(), c.note.begin(), c.note.end());
  // For 23:50 (85800) then 00:10 (600), giorni becomes 86400 and the second row's continuo is
  // 87000.
  int64_t giorni = 0;  // seconds of the days passed at midnight so far
  for (size_t k = 0; k < fermate.size(); ++k) {
    riga_orario& x = r.righe.emplace_back();
    x.stazione = fermate[k];
    // letti may be shorter than fermate; later rows have no reader data and are valid when the
    // stored time lies in [0, 86400).
    if (k < letti.size()) x.letto = letti[k];
    const int64_t orario = x.stazione.orario;
    x.valido = x.letto ? x.letto->valido() : orario >= 0 && orario < secondi_al_giorno;
    if (k == 0) {
      // The first row keeps intervallo 0 and the verdict partenza unless its time is invalid.
      x.continuo = orario;
      if (!x.valido) x.esito = esito_orario::non_valido;
      continue;
    }
    const riga_orario& prima = r.righe[k - 1];
    int64_t passo = orario - prima.stazione.orario;
    // 23:50 then 00:10: passo = 600 - 85800 = -85200, plus 86400 = 1200 < 43200, so the row runs
    // past midnight with a 20-minute step. 13:31 then 12:00 gives 80940, so passo stays negative.
    if (x.valido && prima.valido && passo < 0 && passo + secondi_al_giorno < salto_mezzanotte_massimo) {
      x.dopo_mezzanotte = true;
      giorni += secondi_al_giorno;
      passo += secondi_al_giorno;
    }
    // Set before any verdict, so invalid and backwards rows still carry them.
    x.continuo = orario + giorni;
    x.intervallo = passo;
    if (!x.valido) {
      x.esito = esito_orario::non_valido;
      continue;
    }
    if (!prima.valido) {
      x.esito = esito_orario::non_calcolabile;
      x.perche = "l'orario della stazione prima non è valido";
      continue;
    }
    if (passo < 0) {
      x.esito = esito_orario::all_indietro;
      continue;
    }

    // Entry k is the stretch arriving at station k; c.tratte must have at least as many entries as
    // fermate.
    const tratta& corsa_tratta = c.tratte[k];
    x.tempo_linea = corsa_tratta.tempo_linea;
    x.tempo_corsa = corsa_tratta.tempo;
    // No dwell is counted at the first station (k == 1 means the one before is the first), since
    // its time is the departure.
    x.sosta = k > 1 && prima.stazione.sosta ? t.parametri.sosta : 0;
    if (x.tempo_corsa) x.necessario = *x.tempo_corsa + x.sosta;
    // Sums over a million metres are not exact to the last digit: a time
    // equal to what is needed, within a microsecond, is enough.
    if (std::isfinite(x.tempo_linea) && static_cast<double>(passo) < x.tempo_linea - tolleranza) {
      // An infinite tempo_linea, from a stretch with limit 0, skips this test and is judged by the
      // run instead.
      x.esito = esito_orario::impossibile;
    } else if (!x.necessario) {
      // There is no run time, so the stretch's ostacolo gives the reason.
      x.esito = esito_orario::non_calcolabile;
      x.perche = corsa_tratta.ostacolo;
    } else if (static_cast<double>(passo) < *x.necessario - tolleranza) {
      x.esito = esito_orario::stretto;
      // A tight verdict is unsure when the train's or the stretch's pessimista flag is set;
      // avvisi_orario then stays silent.
      if (t.pessimista || corsa_tratta.pessimista) {
        x.incerto = true;
        x.perche = "la corsa usa valori diversi dai dati, e può essere più lenta del vero (vedi le note)";
      }
    } else {
      x.esito = esito_orario::ok;
      if (t.ottimista || corsa_tratta.ottimista) {
        x.incerto = true;
        x.perche = "la corsa usa valori diversi dai dati, e può essere più veloce del vero (vedi le note)";
      }
    }
  }
  return r;
}

orario_verificato verifica_orario(const std::vector<cella>& percorso, const tabella_testata& testata,
                                  int32_t stazioni, const std::vector<orario_letto>& letti,
                                  const parametri_treno& p, bool con_tempi, std::pmr::memory_resource* memoria) {
  const std::vector<fermata> f = fermate_della_testata(testata, stazioni);
  const treno_corsa t = risolvi_treno(p, testata);
  // Made in place: a corsa moved into another keeps its memory only when
  // moved whole.
  orario_verificato v{corsa_piu_veloce(percorso, f, t, con_tempi, memoria), {}};
  // Reads the run already stored in v, so it must come after v is built.
  v.controllo = controlla_orario(f, v.c, t, letti);
  return v;
}
