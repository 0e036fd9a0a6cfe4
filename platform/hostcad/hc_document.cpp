// Documents and their transaction managers.
#include "hc_session.h"

AcTransaction::AcTransaction() = default;
AcTransaction::~AcTransaction() = default;

AcTransactionManager::AcTransactionManager(AcDbDatabase* database)
    : m_database(database), m_flushes(0) {}
AcTransactionManager::~AcTransactionManager() = default;

namespace {
// A transaction is the level of undo records; the object handed out only
// names it.
AcTransaction* transactionToken() {
  // The token is created once and is returned by every start, so it cannot tell levels apart; the
  // nesting depth lives in the store for the database.
  static AcTransaction* token = new AcTransaction;
  return token;
}
}  // namespace

AcTransaction* AcTransactionManager::startTransaction() {
  // Opens one more undo level in the store for this manager's database.
  HcStore::startTransaction(m_database);
  return transactionToken();
}

Acad::ErrorStatus AcTransactionManager::endTransaction() {
  // Ending or aborting with no open level is refused instead of reaching the store.
  if (HcStore::transactionDepth(m_database) == 0) return Acad::eNoActiveTransactions;
  HcStore::commitTransaction(m_database);
  return Acad::eOk;
}

Acad::ErrorStatus AcTransactionManager::abortTransaction() {
  if (HcStore::transactionDepth(m_database) == 0) return Acad::eNoActiveTransactions;
  HcStore::abortTransaction(m_database);
  return Acad::eOk;
}

int AcTransactionManager::numActiveTransactions() const {
  // The depth is counted per database in the store, not per manager.
  return HcStore::transactionDepth(m_database);
}

Acad::ErrorStatus AcTransactionManager::queueForGraphicsFlush() {
  // Only counts the requests; nothing is drawn.
  ++m_flushes;
  return Acad::eOk;
}

AcApDocument::AcApDocument(AcDbDatabase* database, const ACHAR* fileName)
    : m_database(database), m_transactions(new AcTransactionManager(database)) {
  // The file name is copied into the document's fixed buffer of 260 characters.
  hcCopyText(m_fileName, 260, fileName);
}
// The document deletes its own transaction manager but not the database.
AcApDocument::~AcApDocument() { delete m_transactions; }

AcApDocManager::AcApDocManager() = default;
AcApDocManager::~AcApDocManager() = default;
// The current document and the manager both come from the session.
AcApDocument* AcApDocManager::curDocument() const { return hcSession().document; }

AcApDocManager* acDocManagerPtr() { return hcSession().docManager; }
