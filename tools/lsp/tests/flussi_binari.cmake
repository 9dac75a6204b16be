# `scenario lsp` started as an editor starts it, with its standard input and
# output on files, and its answers read byte for byte. On Windows both
# streams must be in binary mode: in text mode every CR LF of a header would
# come out as CR CR LF, and a CR LF between the tokens of a message's body
# would be read as one byte, so the body would end short and the next header
# be lost.
#
#   cmake -DSTRUMENTO=scenario [-DEMULATORE=wine] -DLAVORO=dir -P flussi_binari.cmake
cmake_minimum_required(VERSION 3.19)

file(MAKE_DIRECTORY "${LAVORO}")
set(entrata "${LAVORO}/entrata")
set(uscita "${LAVORO}/uscita")

# Each body framed; the first one spread over lines with CR LF, as JSON allows.
set(corpi
  "{\"jsonrpc\":\"2.0\",\r\n\"id\":1,\r\n\"method\":\"initialize\",\r\n\"params\":{\"capabilities\":{}}}"
  "{\"jsonrpc\":\"2.0\",\"method\":\"initialized\",\"params\":{}}"
  "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"shutdown\"}"
  "{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}")
set(testo "")
foreach(corpo IN LISTS corpi)
  string(LENGTH "${corpo}" n)
  string(APPEND testo "Content-Length: ${n}\r\n\r\n${corpo}")
endforeach()
file(WRITE "${entrata}" "${testo}")

execute_process(COMMAND ${EMULATORE} "${STRUMENTO}" lsp
  INPUT_FILE "${entrata}" OUTPUT_FILE "${uscita}" ERROR_VARIABLE errori
  RESULT_VARIABLE stato TIMEOUT 120)
if(NOT stato EQUAL 0)
  message(FATAL_ERROR "scenario lsp è finito con ${stato} invece di 0: ${errori}")
endif()

# The answers: every byte in framed messages, the answer to initialize and
# the one to shutdown among them. The headers are looked at in hexadecimal,
# for file(READ) would take CRs out of the text.
file(READ "${uscita}" esadecimale HEX)
string(LENGTH "${esadecimale}" totale)
set(ids "")
set(inizio 0)
while(inizio LESS totale)
  string(SUBSTRING "${esadecimale}" ${inizio} 200 capo)
  # "Content-Length: ", its digits, CR LF CR LF.
  if(NOT capo MATCHES "^436f6e74656e742d4c656e6774683a20((3[0-9])+)0d0a0d0a")
    math(EXPR byte "${inizio} / 2")
    message(FATAL_ERROR "intestazione sbagliata al byte ${byte}: ${capo}")
  endif()
  string(LENGTH "${CMAKE_MATCH_0}" intestazione)
  string(REGEX REPLACE "3([0-9])" "\\1" n "${CMAKE_MATCH_1}")
  math(EXPR corpo_da "(${inizio} + ${intestazione}) / 2")
  math(EXPR inizio "${inizio} + ${intestazione} + 2 * ${n}")
  if(inizio GREATER totale)
    message(FATAL_ERROR "il corpo al byte ${corpo_da} è più corto dei ${n} byte dichiarati")
  endif()
  file(READ "${uscita}" corpo OFFSET ${corpo_da} LIMIT ${n})
  # A notification (a log message) may come between the answers.
  string(JSON id ERROR_VARIABLE senza_id GET "${corpo}" id)
  string(JSON metodo ERROR_VARIABLE senza_metodo GET "${corpo}" method)
  if(NOT senza_id)
    list(APPEND ids ${id})
  elseif(senza_metodo)
    message(FATAL_ERROR "un corpo né risposta né notifica: ${corpo}")
  endif()
endwhile()
if(NOT ids STREQUAL "1;2")
  file(READ "${uscita}" uscito)
  message(FATAL_ERROR "risposte con id «${ids}» invece di «1;2»: ${uscito}")
endif()
