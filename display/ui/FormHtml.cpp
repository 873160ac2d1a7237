/*
 * Shows an HTML page in a form view that a platform HTML pane fills entirely. Navigate remembers
 * the file name and hands the pane its native path, and OnSize keeps the pane the size of the
 * view.
 */
#include "display/ui/FormHtml.h"

#include "platform/files/SystemPath.h"
#include "platform/ui/TemplateList.h"

namespace {

const platform::DialogTemplate kFormHtmlView{.id = CFormHtml::kTemplateId, .cx = 320, .cy = 200};
const platform::TemplateListing kFormHtmlViewListed{kFormHtmlView, __FILE__};

}  // namespace

CFormHtml::CFormHtml(QWidget* parent) : FormView(kFormHtmlView, parent), m_pane(platform::MakeHtmlPane(this))
{
    m_pane->Widget()->setGeometry(rect());
    m_pane->Widget()->show();
}

CFormHtml::~CFormHtml() = default;

void CFormHtml::Navigate(const std::string& file)
{
    m_file = file;
    m_pane->Navigate(platform::NativePath(file));
}

void CFormHtml::OnSize(int cx, int cy) { m_pane->Widget()->setGeometry(0, 0, cx, cy); }
