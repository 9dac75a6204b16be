#include "diagnosi/codici.h"

namespace {

// In the order of the codes' values (codici_in_ordine checks the list).
constexpr proprieta_codice tabella[] = {
    {"chiave_sconosciuta", gravita::avviso, true},
    {"sezione_sconosciuta", gravita::avviso, true},
    {"valori_in_piu", gravita::avviso, true},
    {"valori_mancanti", gravita::avviso, true},
    // A fraction rounded away: the value is the one meant, near enough.
    {"numero_arrotondato", gravita::avviso, false},
    {"oltre_fine_percorso", gravita::avviso, true},
    {"area_oltre_fine", gravita::avviso, true},
    {"treno_senza_generale", gravita::avviso, true},
    {"separatore_migliaia", gravita::avviso, true},
    {"fuori_ordine", gravita::avviso, true},
    {"elemento_coperto", gravita::avviso, true},
    {"codifica_mista", gravita::avviso, true},
    // A timetable the player cannot keep, whatever they do: the scenario is
    // not what its author meant.
    {"orario_impossibile", gravita::avviso, true},
    {"orario_stretto", gravita::avviso, true},
    {"orario_non_valido", gravita::avviso, true},
    {"orario_all_indietro", gravita::avviso, true},
    {"codifica_non_valida", gravita::errore, true},
    {"avvisi_omessi", gravita::nota, false},
    // Found in files already built, not in what an author wrote.
    {"costruzioni_diverse", gravita::errore, false},
};
static_assert(std::size(tabella) == std::size(codici_avviso));

}  // namespace

const proprieta_codice& proprieta(codice_avviso c) { return tabella[static_cast<size_t>(c)]; }
