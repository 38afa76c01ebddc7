#pragma once
// The library's life as the host sees it: start-up, adopting the host's
// connection, opening the load workbench, printing freight bills, release.
// The C exports in RomaneioExports.h forward here.
#include "platform/db/SqlSession.h"

class TF_Romaneio;

namespace biblioteca {

// Runs the start-up block once, the first time the host calls the library:
// registers the library's driver and packages, then InicializaBiblioteca.
// Throws std::runtime_error when the host has no QApplication yet or the
// library was released.
void ensureStarted();

// Creates the library-wide windows and the data module, owned by the application object.
void InicializaBiblioteca();

// Adopts the host's open session and the connection parameters it left in the session table.
void DBSync(db::SqlSession* hostHandle);

// Opens the load list window, modeless or modal.
void executa_romaneio(bool modal);
// Shows the window; a modal one only when the server's clock is within
// 0.125 day of the local one, and it is freed afterwards.
void ExibeRomaneio(TF_Romaneio* form, bool modal);

// Freight-bill printing: `freightBillWindowRef` is the address of the host's
// variable that references its freight-bill list window (a
// freightprint::TF_Fretes_CTRC*); std::runtime_error when there is none.
void ImprimeFreteCTRCTessoral(void* freightBillWindowRef);
void ImprimeFreteCTRCColvane(void* freightBillWindowRef);

// Frees the library-wide instances, in creation order.
void LibExit();

// At unload: frees whatever the application object still owns and takes the
// library's keyboard routing off the host's QApplication.
void releaseAtUnload();

}  // namespace biblioteca
