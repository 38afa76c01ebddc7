/* The exports of libromaneio.so, as the host loads them with dlopen/dlsym.
 *
 * Call order: DBSync before anything else, then executa_romaneio and the
 * print exports any number of times, LibExit once before dlclose. The host
 * creates its QApplication before its first call and keeps it until after
 * dlclose.
 *
 * The database handle is the host's open session of the data-access layer
 * (a db::SqlSession*, see platform/db/SqlSession.h), passed as void*.
 * No export catches failures: they reach the caller as C++ exceptions derived
 * from std::exception (a database error as a std::runtime_error whose message
 * is the server's). */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Adopts the host's session and connection parameters; only the second argument is used. */
void DBSync(void* reserved1, void* databaseHandle, void* reserved2);
/* Opens the load workbench; only the second argument is used. */
void executa_romaneio(void* reserved, bool modal);
/* Print the freight bills selected in the host's freight-bill list window;
 * the argument is the address of the host's variable that references it, a
 * freightprint::TF_Fretes_CTRC* (freightprint/TF_Fretes_CTRC.h). The window's
 * list is refreshed whatever happens; a failure stops the run at its bill. */
void ex_impressao_frete_ctrc_colvane(void* freightBillWindowRef);
void ex_Impressao_Frete_CTRC_Tessoral(void* freightBillWindowRef);
/* Releases the library-wide instances before the host unloads the library. */
void LibExit(void);

typedef void (*DBSyncProc)(void*, void*, void*);
typedef void (*ExecutaRomaneioProc)(void*, bool);
typedef void (*ImpressaoFreteProc)(void*);
typedef void (*LibExitProc)(void);

#ifdef __cplusplus
}
#endif
