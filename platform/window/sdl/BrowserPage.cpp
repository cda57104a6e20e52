#include "platform/window/sdl/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <utility>

namespace {

std::function<void()>& hiddenNow() {
  static std::function<void()> call;
  return call;
}

}  // namespace

// The page's listeners call in here. `hidden` 1: hidden or left; 0: back on show.
extern "C" EMSCRIPTEN_KEEPALIVE void ostwick_page_shown(int hidden) {
  // A page left for the browser's back-forward cache says so only through pagehide and
  // pageshow: the app events the phone's own app switch would bring.
  SDL_Event e{};
  e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  if (hidden && hiddenNow()) hiddenNow()();
}

// The news waits in the page's own object until the game takes it. (JavaScript, kept as written.)
// clang-format off
EM_JS(void, pageListen, (), {
  const page = Module.ostwickPage = { released: false, back: false, guarded: false, locked: false };
  const hidden = (isHidden) => _ostwick_page_shown(isHidden ? 1 : 0);
  document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
  addEventListener('pagehide', () => hidden(true));
  addEventListener('pageshow', (e) => { if (e.persisted) hidden(false); });
  document.addEventListener('pointerlockchange', () => {
    const locked = !!document.pointerLockElement;
    if (page.locked && !locked) page.released = true;
    page.locked = locked;
  });
  addEventListener('popstate', () => {
    if (!page.guarded) return;
    page.guarded = false;
    page.back = true;
  });
});

EM_JS(int, pageTake, (), {
  const page = Module.ostwickPage;
  if (!page) return 0;
  const news = (page.released ? 1 : 0) | (page.back ? 2 : 0);
  page.released = page.back = false;
  return news;
});

EM_JS(void, pageHoldBack, (int playing), {
  const page = Module.ostwickPage;
  if (!page || !playing || page.guarded) return;
  try {
    history.pushState({ ostwick: 'playing' }, "");
    page.guarded = true;
  } catch (e) {
    // A page in a frame of another origin may not touch the history: back leaves it.
  }
});

// A hidden element whose padding is the screen's safe-area insets, made on first use.
EM_JS(int, pageInsets, (double* out), {
  let probe = document.getElementById('ostwick-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'ostwick-safe-area';
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  const box = Module.canvas ? Module.canvas.getBoundingClientRect() : { width: innerWidth, height: innerHeight };
  const values = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map((v) => parseFloat(v) || 0);
  values.push(box.width, box.height);
  values.forEach((v, i) => { HEAPF64[(out >> 3) + i] = v; });
  return 1;
});

EM_JS(void, pagePublish, (const char* key, const char* json), {
  const ostwick = window.ostwick = window.ostwick || {};
  ostwick[UTF8ToString(key)] = JSON.parse(UTF8ToString(json));
});
// clang-format on

namespace ow {

bool BrowserPage::listen(std::function<void()> hidden) {
  hiddenNow() = std::move(hidden);
  pageListen();
  return true;
}

BrowserPage::News BrowserPage::take() {
  const int news = pageTake();
  return News{(news & 1) != 0, (news & 2) != 0};
}

void BrowserPage::holdBack(bool playing) { pageHoldBack(playing ? 1 : 0); }

bool BrowserPage::insets(PageInsets& out) {
  double v[6] = {};
  if (!pageInsets(v)) return false;
  out = PageInsets{v[0], v[1], v[2], v[3], v[4], v[5]};
  return out.width > 0 && out.height > 0;
}

void BrowserPage::publish(const std::string& key, const std::string& json) {
  pagePublish(key.c_str(), json.c_str());
}

}  // namespace ow

#else

namespace ow {

bool BrowserPage::listen(std::function<void()>) { return false; }
BrowserPage::News BrowserPage::take() { return {}; }
void BrowserPage::holdBack(bool) {}
bool BrowserPage::insets(PageInsets&) { return false; }
void BrowserPage::publish(const std::string&, const std::string&) {}

}  // namespace ow

#endif
