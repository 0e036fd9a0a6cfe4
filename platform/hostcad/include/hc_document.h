// Host CAD stand-in: documents and their transactions.
//
// Contract
// - The host has one document, the current one, whose database is the
//   working database.
// - Its transaction manager nests transactions. `startTransaction` opens
//   one; `endTransaction` commits the innermost into the one around it (the
//   outermost into the drawing); `abortTransaction` puts every object that
//   was opened for write, created or erased inside the innermost
//   transaction back as it was when the transaction started. Objects still
//   open at an abort stay valid until closed.
// - A command that returns with transactions still open has them aborted
//   by the host, with a message on the command line.
#pragma once

#include "hc_database.h"

class HC_API AcTransaction : public AcRxObject {
 public:
  AcTransaction();
  ~AcTransaction() override;
};

class HC_API AcTransactionManager : public AcRxObject {
 public:
  explicit AcTransactionManager(AcDbDatabase* database);
  ~AcTransactionManager() override;
  AcTransaction* startTransaction();
  Acad::ErrorStatus endTransaction();    // eNoActiveTransactions without one
  Acad::ErrorStatus abortTransaction();  // likewise
  int numActiveTransactions() const;
  // Asks for the graphics of the transaction's objects to be refreshed when
  // the transaction ends (counted; nothing to draw here).
  Acad::ErrorStatus queueForGraphicsFlush();
  int graphicsFlushCount() const { return m_flushes; }

 private:
  AcDbDatabase* m_database;
  int m_flushes;
};

class HC_API AcApDocument : public AcRxObject {
 public:
  AcApDocument(AcDbDatabase* database, const ACHAR* fileName);
  ~AcApDocument() override;
  AcDbDatabase* database() const { return m_database; }
  AcTransactionManager* transactionManager() const { return m_transactions; }
  const ACHAR* fileName() const { return m_fileName; }

 private:
  AcDbDatabase* m_database;
  AcTransactionManager* m_transactions;
  ACHAR m_fileName[260];
};

class HC_API AcApDocManager : public AcRxObject {
 public:
  AcApDocManager();
  ~AcApDocManager() override;
  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const { return curDocument(); }
};

HC_API AcApDocManager* acDocManagerPtr();
// The host's main window (hidden in this stand-in): owner of the plug-in's
// boxes, disabled while a plug-in waits for a child program.
HC_API HWND adsw_acadMainWnd();
