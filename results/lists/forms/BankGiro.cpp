/*
 * Prints the giro forms. A competition report is run with its payment rows kept, and the payer
 * details are read from the competition and user settings. Then one form is printed per club owed
 * more than 0. Each page's draw callback looks up its club and writes the form's texts.
 */
#include "results/lists/forms/BankGiro.h"

#include "results/data/CompetitionItems.h"
#include "results/data/ResStrings.h"
#include "results/lists/forms/GiroForm.h"
#include "results/lists/report/CompetitionReport.h"
#include "results/registers/DataClub.h"

#include <string>

namespace results {

void BankGiro::Make()
{
    // The payment list keeps its rows for the forms.
    CompetitionReport report(m_list, m_request, true);
    report.Make();
    // The report's books must outlive Print; they belong to report, which lives until Make
    // returns.
    Print(report.Books().paymentRows);
}

void BankGiro::Print(const std::vector<PaymentRow>& paymentRows)
{
    const bool rifle = m_comp.orgType == kOrgTypeRifle;
    CBVConfig& comp = m_comp.Comp();
    CBVConfig& user = m_comp.User();
    GiroPayer payer;
    payer.title = ResString(IDS_GIRO_TITLE);
    payer.competition = ::ReadItem(comp, CompItems::kName) + " " + ::ReadItem(comp, CompItems::kTitle2);
    payer.organiser = GiroName(::ReadItem(user, UserItems::kOrganiser), rifle);
    for (int line = 1; line <= 4; ++line)
        payer.address[static_cast<size_t>(line - 1)] = ::ReadItem(user, UserItems::Address(line));
    payer.account = ::ReadItem(user, UserItems::kAccount);

    // A club whose shooters won only objects or gifts is owed nothing and
    // gets no form.
    std::vector<const PaymentRow*> owed;
    // The pointers point into paymentRows, which Print does not change while the job runs.
    for (const PaymentRow& row : paymentRows)
        if (row.amount > 0)
            owed.push_back(&row);

    auto drawForm = [&](CSheetPrintJob& sheet, platform::DrawSurface& dc, int page) {
        const PaymentRow& row = *owed[static_cast<size_t>(page - 1)];
        ClubRecord club{};
        // Club number 0, or a club not in the register, gets a form without the club's address.
        const bool registered = row.club != 0 && m_list.Clubs().Get(&club, row.club, CDataClub::kClubByKey) == 0;
        for (const SheetText& text : GiroFormTexts(payer, row.amount, registered ? &club : nullptr, rifle))
            sheet.Write(dc, text);
    };
    // One page per owed club, and pages are 1-based, so page p draws owed[p-1]. With nothing owed
    // there are no pages.
    CSheetPrintJob job(ResString(IDS_GIRO_DOCUMENT), static_cast<int>(owed.size()), drawForm);
    job.Run(m_list.printTarget);
}

}  // namespace results
