#include "capture/TemplateSet.h"

#include "capture/ReadingMap.h"
#include "vision/Resources.h"

namespace tavrin {

namespace {

std::function<void(int)>& Observer() {
    static std::function<void(int)> observer;
    return observer;
}

void Observe(int id) {
    if (Observer()) Observer()(id);
}

}  // namespace

void TemplateSet::SetLookupObserver(std::function<void(int)> observer) { Observer() = std::move(observer); }

TemplateSet::TemplateSet() {
    for (const readmap::Entry& e : readmap::Entries()) m_items[e.id].tolerance = e.tolerance;
}

std::shared_ptr<const TemplateSet> TemplateSet::Embedded() {
    static const std::shared_ptr<const TemplateSet> set = std::make_shared<TemplateSet>();
    return set;
}

void TemplateSet::Replace(int id, std::vector<std::uint8_t> bmp, double tolerance) {
    Item& item = m_items[id];
    item.bmp = std::move(bmp);
    item.tolerance = tolerance;
    item.replaced = true;
}

void TemplateSet::SetTolerance(int id, double tolerance) { m_items[id].tolerance = tolerance; }

void TemplateSet::Load(int id, CExtBitmap& out) const {
    Observe(id);
    out.Release();
    const auto it = m_items.find(id);
    if (it != m_items.end() && !it->second.bmp.empty()) {
        out.LoadFromBmp(it->second.bmp);
        return;
    }
    out.LoadFromResource(id);
}

double TemplateSet::Tolerance(int id) const {
    Observe(id);
    const auto it = m_items.find(id);
    if (it != m_items.end()) return it->second.tolerance;
    const readmap::Entry* e = readmap::Find(id);
    return e ? e->tolerance : 0.0;
}

bool TemplateSet::Replaced(int id) const {
    const auto it = m_items.find(id);
    return it != m_items.end() && it->second.replaced;
}

}  // namespace tavrin
