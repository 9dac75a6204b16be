// Each command's options and run: the glue between the command line and the
// command's unit (costruzione.h, ispezione.h, disegno/, osserva/, impacchetta.h,
// spacchetta.h, nuovo.h, spiegazione.h).
#include "comandi.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "costruzione.h"
#include "spiegazione.h"
#include "disegno/comando_disegno.h"
#include "impacchetta.h"
#include "ispezione.h"
#include "lsp/comando_lsp.h"
#include "nuovo.h"
#include "osserva/comando_osserva.h"
#include "riga_di_comando.h"
#include "orario/tempi.h"
#include "spacchetta.h"
#include "tabella_orario.h"
#include "terminale.h"

namespace fs = std::filesystem;

namespace {

// The encodings that `--encoding` accepts for reading, shared by the build-family options and by
// pack. Later code dereferences `codifica_di_nome` without a check, so that step relies on this
// validator having limited the value to these names.
const std::vector<std::string> codifiche_lette = {"auto", "utf-8", "windows-1252"};

// The checks of option values, in the author's language (CLI11's own are in
// English).
CLI::Validator tra(std::vector<std::string> valori) {
  // Joins the allowed values once, when the validator is built, for its message. With
  // `codifiche_lette` this gives "auto, utf-8, windows-1252".
  std::string elenco;
  for (const std::string& v : valori) elenco += (elenco.empty() ? "" : ", ") + v;
  // A CLI11 validator reports success with an empty string and failure with the message it
  // returns. The empty second argument gives it no description.
  return CLI::Validator(
      [valori, elenco](std::string& v) -> std::string {
        // An exact, case-sensitive match. "UTF-8" is rejected when the list holds "utf-8".
        if (std::find(valori.begin(), valori.end(), v) != valori.end()) return {};
        return "\"" + v + "\" non è tra i valori ammessi (" + elenco + ")";
      },
      "");
}
// Accepts only a whole base-10 integer in the closed range [`minimo`, `massimo`]. It is used for
// `--step` and `--port`.
CLI::Validator da_a(long minimo, long massimo) {
  return CLI::Validator(
      [minimo, massimo](std::string& v) -> std::string {
        long n = 0;
        // `from_chars` takes no leading spaces or '+'. The end check also rejects trailing text,
        // so "12x" stops at the 'x' and fails. A value too large for `long` comes back as an error
        // code rather than a wrapped number.
        const auto [fine, errore] = std::from_chars(v.data(), v.data() + v.size(), n);
        // Range check after a clean parse. With `da_a(1, 65535)`, "70000" parses but fails, and so
        // does "0" against the minimum of 1.
        if (errore != std::errc() || fine != v.data() + v.size() || n < minimo || n > massimo)
          return "\"" + v + "\" non è un numero intero da " + std::to_string(minimo) + " a " +
                 std::to_string(massimo);
        return {};
      },
      "");
}

// A number from `minimo` up (or above it, when `anche_minimo` is false).
CLI::Validator numero_minimo(double minimo, bool anche_minimo) {
  return CLI::Validator(
      [minimo, anche_minimo](std::string& v) -> std::string {
        double n = 0;
        // The same whole-string rule as `da_a`, for a floating value. Forms such as "1.5" and
        // "1e-2" parse; "1,5" stops at the comma and fails.
        const auto [fine, errore] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The comparison is negated rather than inverted. A parsed NaN fails both >= and >, so it
        // is rejected too. With `minimo` 0 and `anche_minimo` false, "0" gives "non è un numero
        // maggiore di 0".
        if (errore != std::errc() || fine != v.data() + v.size() || !(anche_minimo ? n >= minimo : n > minimo))
          return "\"" + v + "\" non è un numero " + (anche_minimo ? "da " : "maggiore di ") + numero_testo(minimo) +
                 (anche_minimo ? " in su" : "");
        return {};
      },
      "");
}

// --quiet of the commands that write files: no line on success.
void opzione_silenzio(CLI::App& c, bool& silenzio) {
  // Only sets the caller's bool. Each command turns it into a null summary stream instead of
  // `&std::cerr` when it calls its unit.
  c.add_flag("-q,--quiet", silenzio, "Nessuna riga di riepilogo quando il comando riesce");
}

// The options of every command that builds a scenario: its folder, or its
// two names and two source texts; into the request once the line is read.
class opzioni_build {
 public:
  // `scrive`: a command that writes the build's files, and takes --out.
  void aggiungi(CLI::App& c, bool scrive = true) {
    // DIR is positional. The `CLI::Option` pointer is kept so `richiesta` can test `count()`,
    // because the path value alone cannot tell "not given" from "given".
    cartella_ = opzione_percorso(&c, "DIR", cartella_scelta_,
                                 "La cartella dello scenario: i nomi da nome_scenario.txt e numero_treno.txt, i "
                                 "sorgenti linea.txt e treno.txt, e tutti e sette i file controllati come fa pack");
    // `--name` and `--number` write straight into `q_`. Their presence is tested later through
    // `nome_` and `numero_`.
    nome_ = c.add_option("--name", q_.nome, "Il nome dello scenario (nome_scenario), senza DIR");
    numero_ = c.add_option("--number", q_.numero, "Il numero del treno (numero_treno), senza DIR");
    linea_ = opzione_percorso(&c, "--line", percorso_linea_,
                              "Il sorgente della linea, senza DIR (predefinito: NOME_linea.txt)");
    treno_ = opzione_percorso(&c, "--train", percorso_treno_,
                              "Il sorgente del treno, senza DIR (predefinito: NOME_NUMERO-.txt)");
    // Any of `--name`, `--number`, `--line` or `--train` together with DIR makes CLI11 reject the
    // line. `--out`, `--encoding` and `--show-line` stay allowed with DIR.
    for (CLI::Option* o : {nome_, numero_, linea_, treno_}) cartella_->excludes(o);
    // Only commands that write files get `--out`. timetable passes false, so that option does not
    // exist there at all.
    if (scrive)
      opzione_percorso(&c, "--out", q_.cartella_destinazione,
                     "La cartella dove scrivere i file binari, creata se manca (predefinita: la cartella corrente)");
    // Bound to a string that stays "auto" when the option is absent. `richiesta` converts it.
    c.add_option("--encoding", codifica_,
                 "Come sono scritti i testi: auto (UTF-8 se un testo comincia con il segno di ordine dei byte, o "
                 "se è UTF-8 valido con almeno una lettera accentata o un altro carattere non ASCII; altrimenti "
                 "Windows-1252), utf-8, windows-1252. L'UTF-8 è convertito in Windows-1252; un carattere che "
                 "Windows-1252 non ha è un errore d'uso, indicato come FILE:RIGA:COLONNA (predefinito: auto)")
        ->check(tra(codifiche_lette));
    // Kept separate from the request. Commands read it through `mostra_riga()`, which can also
    // turn it on by itself.
    c.add_flag("--show-line", mostra_riga_,
               "Mostra la riga del sorgente sotto ogni errore o avviso, con un segno sotto la colonna (lo fa "
               "comunque quando lo standard error è un terminale; mai con --json)");
  }

  // The request as the command line gave it; an error for the line, when
  // neither a folder nor both names were given.
  std::optional<std::string> richiesta(richiesta_build& q) {
    // A folder wins when given. Otherwise both names are required: `--name` alone, or `--number`
    // alone, is the usage error below.
    if (cartella_->count() > 0) {
      q_.cartella = cartella_scelta_;
    } else if (nome_->count() == 0 || numero_->count() == 0) {
      // A message for `uso_errato`. An empty optional from this method means the request is
      // complete.
      return std::string("manca la cartella dello scenario (DIR), o --name e --number");
    }
    // The two source paths replace `q_`'s own values only when their options were given, so the
    // defaults `q_` starts with survive otherwise.
    if (linea_->count() > 0) q_.linea = percorso_linea_;
    if (treno_->count() > 0) q_.treno = percorso_treno_;
    // Safe to dereference only because `--encoding` was limited by `tra(codifiche_lette)`.
    q_.codifica = *codifica_di_nome(codifica_);
    // Copies everything, including fields that commands bound directly through `q()`, such as
    // `--no-line-file`, `--werror` and timetable's train values. Those settings reach the caller
    // only through this copy, so call it after parsing.
    q = q_;
    return std::nullopt;
  }
  // The source line is shown either on request or whenever `errori_su_terminale()` says so.
  bool mostra_riga() const { return mostra_riga_ || errori_su_terminale(); }
  // Returns a reference so commands can bind their own options into the same request that
  // `richiesta` later copies out.
  richiesta_build& q() { return q_; }

 private:
  richiesta_build q_;
  std::string codifica_ = "auto";
  fs::path cartella_scelta_, percorso_linea_, percorso_treno_;
  CLI::Option* cartella_ = nullptr;
  CLI::Option* nome_ = nullptr;
  CLI::Option* numero_ = nullptr;
  CLI::Option* linea_ = nullptr;
  CLI::Option* treno_ = nullptr;
  bool mostra_riga_ = false;
};

// A command line that names neither a folder nor both names: bad use.
int uso_errato(const std::string& nome, const std::string& motivo) {
  // Prints the reason and a hint to this command's help. It returns `uscita_uso_errato` without
  // running anything, which the help texts list as exit status 2.
  std::cerr << "scenario: " << motivo << "\n(scenario " << nome << " --help per l'uso)\n";
  return uscita_uso_errato;
}

class build : public comando {
 public:
  void opzioni(CLI::App& c) override {
    o_.aggiungi(c);
    // Bound into `o_`'s request, not into a local one, so `richiesta` carries it along with the
    // rest.
    c.add_flag("--no-line-file", o_.q().senza_linea, "Non costruisce e non scrive il file della linea NOME_linea.dat");
    c.add_flag("--json", json_,
               "Scrive l'esito come un oggetto JSON sullo standard output (non per un errore d'uso)");
    c.add_flag("--werror", o_.q().avvisi_come_errori,
               "Tratta gli avvisi come errori: ogni avviso rende lo stato d'uscita 1 (i file sono scritti come "
               "senza)");
    opzione_silenzio(c, silenzio_);
  }
  int esegui(piattaforma& sistema) override {
    richiesta_build q;
    // A missing folder or missing names stops here, before `comando_build` is reached.
    if (auto e = o_.richiesta(q)) return uso_errato("build", *e);
    // `--json` and `--show-line` are passed alongside the request rather than inside it. Output
    // goes to `std::cout`, diagnostics to `std::cerr`, and the summary goes to `std::cerr` unless
    // `--quiet` was given.
    return comando_build(sistema, q, json_, o_.mostra_riga(), std::cout, std::cerr, silenzio_ ? nullptr : &std::cerr);
  }

 private:
  opzioni_build o_;
  bool json_ = false;
  bool silenzio_ = false;
};

class timetable : public comando {
 public:
  void opzioni(CLI::App& c) override {
    // false: a timetable check writes nothing, so it has no `--out`.
    o_.aggiungi(c, false);
    c.add_flag("--json", q_.json,
               "Scrive l'oggetto JSON della costruzione (come build --json) con la chiave \"timetable\": i valori "
               "del treno, un oggetto per stazione, le note");
    c.add_flag("--werror", o_.q().avvisi_come_errori,
               "Tratta gli avvisi come errori: ogni avviso rende lo stato d'uscita 1");
    // The train options write straight into `o_`'s request. `esegui`'s `richiesta` call then
    // copies them into `q_.build`.
    parametri_treno& t = o_.q().convoglio;
    // A default-constructed `parametri_treno`, read only for the defaults quoted in the help
    // texts.
    const parametri_treno d;
    // Appends a default to a help text, e.g. "…, m/s² (predefinito: …)" using `numero_testo`'s
    // formatting.
    auto testo = [](const char* cosa, double v) {
      return std::string(cosa) + " (predefinito: " + numero_testo(v) + ")";
    };
    // `--cars` and `--braked-mass` go to separate members, not to `t`, because their defaults come
    // from the scenario. They are applied only when given.
    c.add_option("--cars", vetture_, "Il numero delle vetture (predefinito: quello dello scenario, voce 84)")
        ->check(numero_minimo(0, true));
    c.add_option("--braked-mass", massa_,
                 "La percentuale di massa frenata (predefinita: quella dello scenario, voce 84)");
    c.add_option("--acceleration", t.accelerazione, testo("L'accelerazione in piano, m/s²", d.accelerazione))
        ->check(numero_minimo(0, false));
    c.add_option("--braking", t.frenatura_100,
                 testo("La frenatura in piano con una massa frenata del 100 %, m/s²; in proporzione alla massa "
                       "frenata",
                       d.frenatura_100))
        ->check(numero_minimo(0, false));
    c.add_option("--loco-length", t.lunghezza_locomotiva,
                 testo("La lunghezza della locomotiva, m", d.lunghezza_locomotiva))
        ->check(numero_minimo(0, true));
    c.add_option("--car-length", t.lunghezza_vettura, testo("La lunghezza di una vettura, m", d.lunghezza_vettura))
        ->check(numero_minimo(0, true));
    c.add_option("--dwell", t.sosta, testo("La sosta minima a una fermata, s", d.sosta))
        ->check(numero_minimo(0, true));
    c.add_option("--adhesion", t.aderenza,
                 testo("Il coefficiente di aderenza dove l'aderenza di una cella è 100; accelerazione e frenatura "
                       "sono al più la sua parte di g",
                       d.aderenza))
        ->check(numero_minimo(0, false));
    // The option pointers are looked up by name after registration, so `esegui` can test whether
    // each was given.
    vetture_opzione_ = c.get_option("--cars");
    massa_opzione_ = c.get_option("--braked-mass");
  }
  int esegui(piattaforma& sistema) override {
    // `richiesta` overwrites all of `q_.build`, including its `convoglio`. The two
    // scenario-defaulted values must therefore be set after it, or the copy would discard them.
    if (auto e = o_.richiesta(q_.build)) return uso_errato("timetable", *e);
    // With `--cars` absent, `convoglio.vetture` keeps whatever the builder's request held.
    if (vetture_opzione_->count() > 0) q_.build.convoglio.vetture = vetture_;
    if (massa_opzione_->count() > 0) q_.build.convoglio.massa_frenata = massa_;
    return comando_timetable(sistema, q_, o_.mostra_riga(), std::cout, std::cerr);
  }

 private:
  opzioni_build o_;
  richiesta_orario q_;
  int32_t vetture_ = 0, massa_ = 0;
  CLI::Option* vetture_opzione_ = nullptr;
  CLI::Option* massa_opzione_ = nullptr;
};

class inspect : public comando {
 public:
  void opzioni(CLI::App& c) override {
    // FILE is required, so CLI11 reports its absence before `esegui` runs.
    opzione_percorso(&c, "FILE", q_.file, "Il file da decodificare")->required();
    c.add_flag("--json", q_.json, "Scrive il contenuto come un oggetto JSON");
    c.add_flag("--all", q_.tutti, "File della linea: ogni metro, non un campione");
    // The upper bound is the largest 32-bit signed integer. A step of 0 or a negative step is
    // rejected here.
    c.add_option("--step", q_.passo, "File della linea: un metro ogni STEP (predefinito: 100)")
        ->check(da_a(1, 2147483647));
  }
  int esegui(piattaforma& sistema) override { return comando_inspect(sistema, q_, std::cout, std::cerr); }

 private:
  richiesta_ispezione q_;
};

class draw : public comando {
 public:
  void opzioni(CLI::App& c) override {
    c.add_option("--name", q_.nome, "Il nome dello scenario (nome_scenario)")->required();
    c.add_option("--number", q_.numero, "Il numero del treno (numero_treno)")->required();
    opzione_percorso(&c, "--dir", q_.cartella, "La cartella dei file binari (predefinita: la cartella corrente)");
    // The pointer is kept so that `--out` overrides `file_disegno` only when given. The help text
    // puts the default at DIR/NOME_NUMERO.svg.
    disegno_ = opzione_percorso(&c, "--out", percorso_disegno_, "Il file SVG (predefinito: DIR/NOME_NUMERO.svg)");
  }
  int esegui(piattaforma& sistema) override {
    // Without `--out`, `q_.file_disegno` is left as `richiesta_disegno` starts it.
    if (disegno_->count() > 0) q_.file_disegno = percorso_disegno_;
    return comando_draw(sistema, q_, std::cerr);
  }

 private:
  richiesta_disegno q_;
  fs::path percorso_disegno_;
  CLI::Option* disegno_ = nullptr;
};

class watch : public comando {
 public:
  void opzioni(CLI::App& c) override {
    o_.aggiungi(c);
    // 0 is outside the accepted range, so `porta_`'s initial 0 is only reached when `--port` is
    // absent. The help text calls that case "a free port".
    c.add_option("--port", porta_, "La porta su 127.0.0.1 (predefinita: una libera)")->check(da_a(1, 65535));
  }
  int esegui(piattaforma& sistema) override {
    richiesta_osserva q;
    if (auto e = o_.richiesta(q.build)) return uso_errato("watch", *e);
    // Copied unconditionally, so the 0 reaches `comando_watch` when no port was given.
    q.porta = porta_;
    return comando_watch(sistema, q, o_.mostra_riga(), std::cout, std::cerr);
  }

 private:
  opzioni_build o_;
  int porta_ = 0;
};

class pack : public comando {
 public:
  void opzioni(CLI::App& c) override {
    opzione_percorso(&c, "DIR", q_.cartella, "La cartella dello scenario")->required();
    // Each of `--windows` and `--linux` asks for only its own program. With both given, both are
    // written; with neither, the help describes both under default names.
    windows_ = opzione_percorso(&c, "--windows", percorso_windows_, "Scrive solo il programma per Windows, come FILE.exe");
    linux_ = opzione_percorso(&c, "--linux", percorso_linux_,
                              "Scrive solo il programma per Linux, come FILE (con le due opzioni: tutti e due)");
    c.add_option("--encoding", codifica_,
                 "Come sono scritti i file della cartella: auto, utf-8, windows-1252, come per build (predefinito: "
                 "auto)")
        ->check(tra(codifiche_lette));
    c.add_flag("--werror", q_.avvisi_come_errori,
               "Tratta gli avvisi della costruzione come errori: ogni avviso rifiuta l'impacchettamento");
    c.add_flag("--force", q_.forza,
               "Impacchetta anche quando la costruzione dà un errore o un avviso che perde qualcosa di scritto, e "
               "lo dice");
    opzione_silenzio(c, silenzio_);
  }
  int esegui(piattaforma& sistema) override {
    // Paths go into the request only when their option was given, leaving `richiesta_pack`'s own
    // values otherwise.
    if (windows_->count() > 0) q_.windows = percorso_windows_;
    if (linux_->count() > 0) q_.linux_ = percorso_linux_;
    // The same conversion as in `opzioni_build::richiesta`, guarded by the same validator.
    q_.codifica = *codifica_di_nome(codifica_);
    return comando_pack(sistema, q_, std::cerr, silenzio_ ? nullptr : &std::cerr);
  }

 private:
  richiesta_pack q_;
  bool silenzio_ = false;
  std::string codifica_ = "auto";
  fs::path percorso_windows_, percorso_linux_;
  CLI::Option* windows_ = nullptr;
  CLI::Option* linux_ = nullptr;
};

// --encoding of the commands that write a folder; `predefinita` is what
// they write without it.
void opzione_scrittura(CLI::App& c, std::string& scrittura, std::string_view predefinita) {
  // "auto" is not offered, because the value names the single encoding the seven files are written
  // in. The caller's `predefinita` appears only in the help, so it must match the initial value of
  // the string bound here.
  c.add_option("--encoding", scrittura,
               "Come scrivere i sette file: utf-8, come li salvano oggi gli editor, o windows-1252, come li tiene il "
               "programma e come sono i file del simulatore (predefinito: " +
                   std::string(predefinita) + "); build e pack leggono tutte e due")
      ->check(tra({"utf-8", "windows-1252"}));
}

class unpack : public comando {
 public:
  void opzioni(CLI::App& c) override {
    opzione_percorso(&c, "PROGRAM", programma_, "Il programma fatto da pack")->required();
    opzione_percorso(&c, "DIR", cartella_, "La cartella da scrivere; non deve contenere già i file di uno scenario")
        ->required();
    // Quotes "windows-1252" in the help, matching the initializer of `scrittura_` below.
    opzione_scrittura(c, scrittura_, "windows-1252");
    opzione_silenzio(c, silenzio_);
  }
  int esegui(piattaforma& sistema) override {
    // The dereference holds because `opzione_scrittura` limits `scrittura_` to "utf-8" or
    // "windows-1252".
    return comando_unpack(sistema, programma_, cartella_, *codifica_di_nome(scrittura_), std::cerr,
                          silenzio_ ? nullptr : &std::cerr);
  }

 private:
  fs::path programma_, cartella_;
  std::string scrittura_ = "windows-1252";
  bool silenzio_ = false;
};

class nuovo : public comando {
 public:
  void opzioni(CLI::App& c) override {
    opzione_percorso(&c, "DIR", cartella_, "La cartella da scrivere; non deve contenere già i file di uno scenario")
        ->required();
    // The help default, "utf-8", agrees with `scrittura_`'s initializer.
    opzione_scrittura(c, scrittura_, "utf-8");
    opzione_silenzio(c, silenzio_);
  }
  int esegui(piattaforma& sistema) override {
    // The folder and the encoding go straight to `comando_new`, with no request type. The summary
    // line is dropped under `--quiet`.
    return comando_new(sistema, cartella_, *codifica_di_nome(scrittura_), std::cerr, silenzio_ ? nullptr : &std::cerr);
  }

 private:
  fs::path cartella_;
  // Today's editors save UTF-8; windows-1252 on request.
  std::string scrittura_ = "utf-8";
  bool silenzio_ = false;
};

class explain : public comando {
 public:
  void opzioni(CLI::App& c) override {
    // Kept as text. The forms "15", "E15" and a warning code are told apart by `comando_explain`.
    c.add_option("CODE", codice_, "Il numero di un errore (15, E15) o il codice di un avviso")->required();
  }
  int esegui(piattaforma&) override { return comando_explain(codice_, std::cout, std::cerr); }

 private:
  std::string codice_;
};

class lsp : public comando {
 public:
  void opzioni(CLI::App&) override {}
  // The only command that takes no option and passes no stream. `comando_lsp` gets only the
  // platform.
  int esegui(piattaforma& sistema) override { return comando_lsp(sistema); }
};

// One factory per command class. Each call makes a fresh, default-constructed command, so no
// parsed state is shared between uses.
template <class C>
std::unique_ptr<comando> crea() {
  return std::make_unique<C>();
}

}  // namespace

const std::vector<voce_comando>& comandi() {
  // A function-local static, built once on the first call; C++ makes that first initialization
  // thread-safe. Each entry pairs a command name and its help text with the factory for its class.
  static const std::vector<voce_comando> tabella = {
      {"build",
       "Costruisce NOME_linea.dat, NOME_NUMERO.sim e NOME_NUMERO.dat nella cartella di uscita, dalla cartella "
       "dello scenario DIR o dai due sorgenti di --name e --number. Gli avvisi (quello che la costruzione scarta "
       "o piega nei sorgenti) vanno sullo standard error come FILE:RIGA:COLONNA: attenzione: ... e non cambiano "
       "lo stato d'uscita senza --werror. Stato d'uscita: 0 nessun errore, 1 errore della costruzione (o un "
       "avviso con --werror), 2 errore d'uso (nulla scritto), 3 un'operazione sui file non riuscita.",
       crea<build>},
      {"timetable",
       "Costruisce uno scenario in memoria, come build (nulla scritto), e ne controlla l'orario contro la corsa "
       "più veloce del treno: una tabella per stazione (posizione, dove si ferma, orario previsto, arrivo più "
       "presto alle velocità della linea e con la corsa più veloce, margine, esito) con i valori del treno, "
       "ognuno da impostare con le opzioni sotto. Gli avvisi dell'orario sono quelli della costruzione "
       "(orario_impossibile, orario_stretto, orario_non_valido, orario_all_indietro). Stato d'uscita come build: "
       "0 nessun errore, 1 errore della costruzione (o un avviso con --werror), 2 errore d'uso.",
       crea<timetable>},
      {"inspect",
       "Decodifica un file binario, scelto dal nome: *_linea.dat (coordinate), *.sim (voci di testata), *.dat "
       "(griglia del percorso). Stato d'uscita: 0 decodificato, 1 file non valido, 2 errore d'uso.",
       crea<inspect>},
      {"draw",
       "Disegna i file binari di una costruzione (non i sorgenti) in un SVG: la pianta del tracciato con "
       "stazioni, segnali, cartelli, indicatori di velocità e rallentamenti, e il profilo di pendenza, velocità "
       "della linea, tratti di montagna e aderenza. Senza NOME_linea.dat, il profilo da solo. Stato d'uscita: 0 "
       "disegnato, 1 un file binario mancante o non valido (nulla scritto), 2 errore d'uso, 3 l'SVG non si è "
       "potuto scrivere.",
       crea<draw>},
      {"watch",
       "Costruisce come build, disegna come draw, e serve su 127.0.0.1 una pagina con il disegno e l'esito; "
       "costruisce di nuovo a ogni salvataggio di un file, e la pagina segue. Ctrl-C lo chiude. Stato d'uscita: 0 "
       "chiuso, 2 errore d'uso, 3 la pagina non si è potuta servire.",
       crea<watch>},
      {"pack",
       "Impacchetta la cartella dello scenario DIR (sette file, come in scenarios/NOME) in programmi che non "
       "hanno bisogno di un compilatore: NOME_NUMERO.exe per Windows e NOME_NUMERO per Linux nella cartella "
       "corrente, o quelli chiesti. Prima costruisce lo scenario: un errore, o un avviso che dice che qualcosa "
       "di scritto va perso, rifiuta l'impacchettamento. Stato d'uscita: 0 scritto, 1 errore della costruzione, "
       "avviso che perde qualcosa o, con --werror, un avviso qualsiasi (nulla scritto senza --force), 2 errore "
       "d'uso o una cartella che viola una regola (nulla scritto), 3 un'operazione sui file non riuscita o uno "
       "stub mancante.",
       crea<pack>},
      {"unpack",
       "Riscrive la cartella dello scenario DIR (creata se manca) da un programma fatto da pack, per Windows o "
       "per Linux. Stato d'uscita: 0 scritto, 1 un programma senza scenario o danneggiato, 2 errore d'uso (nulla "
       "scritto), 3 un'operazione sui file non riuscita.",
       crea<unpack>},
      {"new",
       "Scrive una cartella di scenario iniziale DIR (creata se manca): uno scenario piccolo e completo con ogni "
       "tipo di elemento, da modificare, costruire e impacchettare. Stato d'uscita: 0 scritto, 2 errore d'uso "
       "(nulla scritto), 3 un'operazione sui file non riuscita.",
       crea<nuovo>},
      {"explain",
       "Spiega un errore o un avviso: il suo paragrafo del riferimento dei sorgenti, per il numero di un errore "
       "(15 o E15) o il codice di un avviso (chiave_sconosciuta). Stato d'uscita: 0 spiegato, 2 un codice che non "
       "c'è.",
       crea<explain>},
      {"lsp",
       "Serve i testi dello scenario a un editor come server del linguaggio su standard input e output (JSON-RPC "
       "del protocollo): le diagnostiche di ogni costruzione sui testi non salvati, le correzioni rapide, "
       "l'aiuto al passaggio del mouse, i suggerimenti in linea, il completamento, l'aiuto alla firma, lo schema "
       "e la formattazione. Legge solo le cartelle che l'editor apre, non scrive nulla. Stato d'uscita: 0 dopo "
       "shutdown ed exit dell'editor, 1 altrimenti.",
       crea<lsp>},
  };
  // A reference to the static table, valid for the rest of the program.
  return tabella;
}
