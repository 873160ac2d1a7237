#include "foundation/files/RecordWriteBatch.h"

#include <algorithm>

CRecordWriteBatch::CRecordWriteBatch(std::vector<CBVFileEx*> files, Kind kind)
    : m_files(std::move(files)), m_kind(kind)
{
    std::erase_if(m_files, [](CBVFileEx* f) { return f == nullptr || !f->IsOpen(); });
}

CRecordWriteBatch::~CRecordWriteBatch()
{
    if (m_active)
        Commit();
}

bool CRecordWriteBatch::Begin()
{
    if (m_active)
        return true;
    for (m_held = 0; m_held < m_files.size(); ++m_held) {
        CBVFileEx& f = *m_files[m_held];
        if (f.CheckOpen() != 0)
            break;
        if (f.Lock() != 0) {
            f.CheckClose(0);
            break;
        }
    }
    if (m_held < m_files.size()) {
        for (size_t i = m_held; i-- > 0;)
            m_files[i]->CheckClose(0);  // nothing written yet: nothing to flush
        m_held = 0;
        return false;
    }
    if (m_kind == Kind::Whole)
        for (CBVFileEx* f : m_files)
            f->ReplaceWhenMany();
    m_active = true;
    return true;
}

bool CRecordWriteBatch::Commit()
{
    if (!m_active)
        return false;
    m_active = false;
    bool written = true;
    for (size_t i = 0; i < m_held; ++i) {
        if (!written)
            m_files[i]->Abandon();
        else if (m_files[i]->CheckClose(0) != 0)
            written = false;
    }
    m_held = 0;
    return written;
}
