#pragma once
// The frame shared by the CNAB 400 return readers: checks the whole file before
// a slip is read (record lengths, the trailer at the end, the record types),
// then reads every detail record into a fresh slip.
#include "banking/cnab/CamposRetorno.h"
#include "banking/qzTituloList.h"

#include <QStringList>

#include <functional>

namespace banking {
class TqzCobranca;
}

namespace banking::cnab {

using PreencherTitulo400 = std::function<void(const LinhaRetorno&, TqzTitulo&)>;

// Checks the file's frame, reads the header's date (95-100) and the file number
// (ANumeroArquivo, its first position; five positions) into the collection,
// then each detail record ("1" at position 1) into a new slip: the fields all
// CNAB 400 returns share, then the layout's own with APreencher. The slips
// replace Titulos only once the whole file has been read.
void LerRetorno400(TqzCobranca& ACobranca, const QStringList& Retorno, int ANumeroArquivo,
                   const PreencherTitulo400& APreencher);

}  // namespace banking::cnab
