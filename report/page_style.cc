#include "report/page_style.h"

const char kPage_style[] = R"CSS(
body{font:14px/1.4 system-ui,sans-serif;margin:0 1.5em 3em;color:#1c1c1c;background:#fff}
h1{font-size:1.5em;margin:.8em 0 .2em}
h2{font-size:1.2em;margin:1.6em 0 .4em;padding-top:.4em;border-top:2px solid #666}
h3{font-size:1.05em;margin:1.2em 0 .3em}
.meta{color:#444;margin:.2em 0}
.problems{background:#fff1e6;border:1px solid #e0a060;padding:.4em 1.8em}
.keys kbd{border:1px solid #999;border-radius:3px;padding:0 .3em;background:#f4f4f4}
table{border-collapse:collapse}
.sum td,.sum th{border:1px solid #ccc;padding:.15em .5em;text-align:left}
.sum td.r{text-align:right}
.sum thead th{background:#eee}
.v{display:inline-block;padding:0 .5em;border-radius:3px;font-weight:600;white-space:nowrap}
.v-all{background:#d6f5d6;color:#135c13}
.v-diff{background:#ffe0b3;color:#7a4100}
.v-perr{background:#ffd6d6;color:#8a0000}
.v-none{background:#e4e4e4;color:#444}
.hd th{text-align:left;font-weight:600;padding:.05em 1em .05em 0;vertical-align:top;white-space:nowrap;color:#333}
.hd td{padding:.05em .8em .05em 0;vertical-align:top}
.chip{display:inline-block;border:1px solid #bbb;border-radius:3px;padding:0 .3em;margin:0 .3em .1em 0;font-family:monospace}
.src{font-family:monospace;color:#555}
.missing{color:#8a0000;font-weight:600}
.rec{width:100%;table-layout:fixed;content-visibility:auto;contain-intrinsic-size:auto 4000px}
.rec+.rec{margin-top:0}
.rec th{background:#eee;text-align:left;padding:.15em .4em;border-bottom:1px solid #aaa}
.rec td{padding:.05em .4em;vertical-align:top;border-bottom:1px solid #eee}
.rec col.c{width:8.5em}.rec col.n{width:5em}
.rec td.t{font-family:"IPAGothic","Noto Sans Mono CJK JP",monospace;white-space:pre-wrap;word-break:break-all}
.rec td.n{text-align:right;color:#666;font-family:monospace}
.rec td.c{white-space:nowrap;font-size:.9em}
.rec td.c::after{color:#666;margin-left:.3em;font-size:.9em}
tr.k10 td.c::after{content:"10"}tr.k11 td.c::after{content:"11"}tr.k12 td.c::after{content:"12"}
tr.k20 td.c::after{content:"20"}tr.k0 td.c::after{content:"0"}
tr.k10 td.c{color:#666}
tr.k11{background:#fff6dc}tr.k11 td.c{color:#8a5a00}
tr.k12{background:#fdf0e0}tr.k12 td.c{color:#9a4a00}
tr.k20{background:#ffe8e8}tr.k20 td.c{color:#a00000}
tr.k0{background:#e6f7e6}tr.k0 td.c{color:#126012}
tr.bad{background:#eee}
tr.cur td{outline:2px solid #3366cc}
td.o mark,td.o .m{background:#ff9d9d;color:#000}
td.w mark,td.w .m{background:#8fe08f;color:#000}
mark{padding:0;border-radius:2px}
.x{color:#a000a0;font-family:monospace}
.hx .u{display:inline-flex;flex-direction:column;text-align:center;margin-right:1px;font-family:monospace}
.hx .u b{font-weight:normal;min-height:1.4em}
.hx .u i{font-style:normal;color:#555;font-size:.9em;line-height:1.1}
tr.fold td{background:#f4f4f8;color:#444;text-align:center;font-style:italic}
tr.fold button{font:inherit;border:1px solid #aab;background:#fff;border-radius:3px;cursor:pointer}
.box{font-family:monospace;background:#eef8ee;padding:.4em .8em;display:inline-block}
)CSS";

const char kPage_script[] = R"JS(
(function () {
  var groups = document.querySelectorAll('tr.g');
  var at = -1;
  // The number of differences the keys step through, for a reader of the DOM.
  document.body.setAttribute('data-differences', groups.length);
  function go(step) {
    if (!groups.length) return;
    if (at >= 0) groups[at].classList.remove('cur');
    at = Math.min(groups.length - 1, Math.max(0, at + step));
    var row = groups[at];
    row.classList.add('cur');
    row.scrollIntoView({block: 'center'});
  }
  document.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    var tag = e.target && e.target.tagName;
    if (tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT') return;
    if (e.key === 'n') go(1);
    else if (e.key === 'p') go(-1);
  });
  document.addEventListener('click', function (e) {
    var button = e.target.closest && e.target.closest('button.fold');
    if (!button) return;
    var open = button.getAttribute('aria-expanded') !== 'true';
    button.setAttribute('aria-expanded', open ? 'true' : 'false');
    var row = button.closest('tr').nextElementSibling;
    for (var k = +button.dataset.n; k > 0 && row; --k, row = row.nextElementSibling) {
      row.hidden = !open;
    }
  });
})();
)JS";
