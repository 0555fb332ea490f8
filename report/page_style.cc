/*
 * Holds the style sheet and the script that the report page carries inline, each as one raw
 * string. Both work on the same markup: the script sets the class donly on the body and cur on a
 * row, and the style rules give these their effect, while the row classes k10, k11, k12, k20, k0
 * and kc choose the colour and the code shown in a row's c cell. Class names, ids and data
 * attributes are therefore shared with the code that writes the markup, and renaming one means
 * changing it in all these places. A comment put inside a literal becomes part of the page.
 */
#include "report/page_style.h"

const char kPage_style[] = R"CSS(
body{font:14px/1.4 system-ui,"IPAGothic",sans-serif;margin:0 1.5em 3em;color:#1c1c1c;background:#fff}
h1{font-size:1.5em;margin:.8em 0 .2em}
h2{font-size:1.2em;margin:1.6em 0 .4em;padding-top:.4em;border-top:2px solid #666}
h3{font-size:1.05em;margin:1.2em 0 .3em}
.meta{color:#444;margin:.2em 0}
.bar{position:sticky;top:0;z-index:3;background:#f7f7f7;border-bottom:1px solid #ccc;margin:0 -1.5em;padding:.25em 1.5em;font-size:.9em}
.bar kbd{border:1px solid #999;border-radius:3px;padding:0 .3em;background:#fff}
.filter{margin-left:1em;white-space:nowrap}
.counter{position:fixed;right:1em;bottom:1em;z-index:4;background:#333;color:#fff;padding:.2em .7em;border-radius:4px;font-family:monospace}
.counter:empty{display:none}
.problems{background:#fff1e6;border:1px solid #e0a060;padding:.4em 1.8em}
.early{background:#ffecec;border:2px solid #c33;padding:.2em 1em;margin:.6em 0}
.why{background:#fffbe6;border:1px solid #d8c46a;padding:.3em .8em;margin:.4em 0}
.why pre{margin:.3em 0 0;white-space:pre-wrap;font-family:"IPAGothic",monospace;font-size:.9em}
.more,.nav{background:#eef3fb;border:1px solid #9ab;padding:.3em .8em}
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
.legend{margin:.6em 0}.legend p{margin:.3em 0}
.lg{display:inline-block;padding:0 .4em;border:1px solid #ccc}
.lg.k10{background:#fff}
.recs{margin:.3em 0}
.rec{width:100%;table-layout:fixed;content-visibility:auto;contain-intrinsic-size:auto 4000px}
.rec.rh{position:sticky;top:1.9em;z-index:2;content-visibility:visible;contain-intrinsic-size:none}
.rec th{background:#eee;text-align:left;padding:.15em .4em;border-bottom:1px solid #aaa}
.rec td{padding:.05em .4em;vertical-align:top;border-bottom:1px solid #eee}
.rec col.c{width:8.5em}.rec col.n{width:5em}
.rec td.t{font-family:"IPAGothic","Noto Sans Mono CJK JP",monospace;white-space:pre-wrap;word-break:break-all}
.rec td.n{text-align:right;color:#666;font-family:monospace}
.rec td.c{white-space:nowrap;font-size:.9em}
.rec td.c::after{color:#666;margin-left:.3em;font-size:.9em}
tr.k10 td.c::after{content:"10"}tr.k11 td.c::after{content:"11"}tr.k12 td.c::after{content:"12"}
tr.k20 td.c::after{content:"20"}tr.k0 td.c::after{content:"0"}tr.kc td.c::after{content:"20+0"}
tr.k10 td.c{color:#666}
tr.k11,.lg.k11{background:#fff6dc}tr.k11 td.c{color:#8a5a00}
tr.k12{background:#fdf0e0}tr.k12 td.c{color:#9a4a00}
tr.kc,.lg.kc{background:#f3ecff}tr.kc td.c{color:#5a2a9a}
tr.k20,.lg.k20{background:#ffe8e8}tr.k20 td.c{color:#a00000}
tr.k0,.lg.k0{background:#e6f7e6}tr.k0 td.c{color:#126012}
tr.bad{background:#eee}
tr.cur td{outline:2px solid #3366cc}
td.o mark,td.o .m,mark.lo{background:#ff9d9d;color:#000}
td.w mark,td.w .m,mark.lw{background:#8fe08f;color:#000}
mark{padding:0;border-radius:2px}
.x{color:#a000a0;font-family:monospace}
.hx .u{display:inline-flex;flex-direction:column;text-align:center;margin-right:1px;font-family:monospace;vertical-align:top}
.hx .u::before{content:attr(data-o);font-size:.65em;color:#36c;line-height:1.1;min-height:1.1em;user-select:none}
.hx .u b{font-weight:normal;min-height:1.4em}
.hx .u i{font-style:normal;color:#555;font-size:.9em;line-height:1.1;user-select:none}
.hx .u i::before{content:attr(data-h)}
tr.fold td{background:#f4f4f8;color:#444;text-align:center;font-style:italic}
tr.fold button{font:inherit;border:1px solid #aab;background:#fff;border-radius:3px;cursor:pointer}
.box{font-family:monospace;background:#eef8ee;padding:.4em .8em;display:inline-block}
body.donly tr.k10,body.donly tr.fold,body.donly div.fr{display:none}
tr.ign td,tr.acc td{opacity:.45}tr.ign td.c,tr.acc td.c{opacity:.8}
.why{display:block;font-weight:400;font-size:.8em}.chk{margin-left:1em}
@media print{
body{margin:0;font-size:9pt}
.bar,.counter,tr.fold button{display:none}
.sum{width:100%;table-layout:fixed;font-size:8pt}
.sum td,.sum th{word-break:break-all;padding:.1em .2em}
.hd{width:100%}.hd td{word-break:break-all}
.rec{content-visibility:visible}
.rec.rh{position:static}
tr.cur td{outline:none}
mark,.hx .u.m b{outline:1px solid #000;text-decoration:underline 2px;text-underline-offset:2px}
td.o mark,td.o .m b{text-decoration-style:double}
td.w mark,td.w .m b{text-decoration-style:solid}
tr.k20 td.c,tr.k0 td.c,tr.kc td.c,tr.k11 td.c,tr.k12 td.c{font-weight:700}
}
)CSS";

// A step starts from the current row while that is in view; otherwise a binary search finds the
// first row at or below the reading line, which needs the rows in order from top to bottom. With
// tops at -50, 20 and 300 and the line at 60, n takes the third row and p the second. Rows without
// a box are passed over, and at either end nothing moves. The margins of 40 and -2 in block() keep
// a block just scrolled to the top from being chosen again. Records hidden as until-found stay
// searchable; beforematch then updates their button.
const char kPage_script[] = R"JS(
(function () {
  var groups = document.querySelectorAll('tr.g');
  var blocks = document.querySelectorAll('section.blk, section.rng');
  var counter = document.getElementById('counter');
  var at = -1;
  // The number of differences the keys step through, for a reader of the DOM.
  document.body.setAttribute('data-differences', groups.length);
  function top(el) { return el.getBoundingClientRect().top; }
  function inView(el) {
    var r = el.getBoundingClientRect();
    return r.bottom > 0 && r.top < window.innerHeight && r.height > 0;
  }
  function shown(el) { return el.getClientRects().length > 0; }
  function show(k) {
    if (at >= 0) groups[at].classList.remove('cur');
    at = k;
    var row = groups[at];
    row.classList.add('cur');
    row.scrollIntoView({block: 'center'});
    counter.textContent = (at + 1) + ' / ' + groups.length;
    document.body.setAttribute('data-current', at + 1);
  }
  // The reading line: the top of the view below the sticky bar and heads.
  function line() {
    var bar = document.querySelector('.bar');
    return (bar ? bar.getBoundingClientRect().bottom : 0) + 32;
  }
  // The next or previous difference: from the current one while it is in
  // view, else from the reading line (the first difference at or below it,
  // the last one above it).
  function go(step) {
    if (!groups.length) return;
    var k;
    if (at >= 0 && inView(groups[at])) {
      k = at + step;
    } else {
      var edge = line();
      var lo = 0, hi = groups.length;
      while (lo < hi) {
        var mid = (lo + hi) >> 1;
        if (top(groups[mid]) < edge) lo = mid + 1; else hi = mid;
      }
      k = step > 0 ? lo : lo - 1;
    }
    while (k >= 0 && k < groups.length && !shown(groups[k])) k += step;
    if (k < 0 || k >= groups.length) return;
    show(k);
  }
  function block(step) {
    var k;
    if (step > 0) {
      for (k = 0; k < blocks.length && top(blocks[k]) <= 40; ++k) {}
    } else {
      for (k = blocks.length - 1; k >= 0 && top(blocks[k]) >= -2; --k) {}
    }
    if (k < 0 || k >= blocks.length) return;
    blocks[k].scrollIntoView({block: 'start'});
  }
  document.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    var tag = e.target && e.target.tagName;
    if (tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT') return;
    if (e.key === 'n') go(1);
    else if (e.key === 'p') go(-1);
    else if (e.key === ']') block(1);
    else if (e.key === '[') block(-1);
  });
  var only = document.getElementById('donly');
  if (only) only.addEventListener('change', function () {
    document.body.classList.toggle('donly', only.checked);
  });
  function fold(button, open) {
    button.setAttribute('aria-expanded', open ? 'true' : 'false');
    var records = button.closest('table').nextElementSibling;
    if (records && records.classList.contains('fr')) {
      if (open) records.removeAttribute('hidden');
      else records.setAttribute('hidden', 'until-found');
    }
  }
  document.addEventListener('click', function (e) {
    var button = e.target.closest && e.target.closest('button.fold');
    if (button) fold(button, button.getAttribute('aria-expanded') !== 'true');
  });
  // The browser's search revealed records of a collapsed run.
  document.addEventListener('beforematch', function (e) {
    var records = e.target.closest && e.target.closest('div.fr');
    var table = records && records.previousElementSibling;
    var buttons = table ? table.querySelectorAll('button.fold') : [];
    if (buttons.length) buttons[buttons.length - 1].setAttribute('aria-expanded', 'true');
  });
})();
)JS";
