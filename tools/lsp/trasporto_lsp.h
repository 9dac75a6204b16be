// The framing of the protocol's messages on a byte stream: headers, each
// ended by CR LF (a bare LF is taken too), an empty line, then a body of
// exactly Content-Length bytes. Only Content-Length is looked at.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

enum class esito_trasporto { messaggio, fine, malformato };

struct messaggio_letto {
  esito_trasporto esito = esito_trasporto::fine;
  std::string corpo;
  std::string motivo;  // why a message is malformed
};

// The longest body read; a longer one is skipped whole and said malformed.
inline constexpr size_t corpo_massimo = size_t{1} << 30;

// The next message of `in`: its body, the end of the stream, or a message
// whose headers or length are wrong (passed over, so the next can be read).
messaggio_letto leggi_messaggio(std::istream& in);

// `corpo` framed onto `out`, flushed.
void scrivi_messaggio(std::ostream& out, std::string_view corpo);
