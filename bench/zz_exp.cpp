/*
 * Measures how long it takes to read 10,000 strings in 100 folders from SQLite and to put them
 * into a tree control, and prints the times in milliseconds. A temporary database is filled once,
 * then three rounds run the same steps: plain table scans, inserts into a bare tree view, the same
 * items through MyCTreeCtr, and LoadCommon on the database. Comparing the printed rows separates
 * the cost of the query, the control and the wrapper. Both trees are emptied after each timed
 * fill, so every round starts from the same state.
 */
#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"
#include "store/schema.h"
#include <commctrl.h>
#include <cstdio>
#include <vector>
#include <algorithm>
// The factor 1000.0 turns the division into floating point, so fractions of a millisecond survive;
// only differences between two calls mean anything.
static double Now(){LARGE_INTEGER f,t;QueryPerformanceFrequency(&f);QueryPerformanceCounter(&t);return t.QuadPart*1000.0/f.QuadPart;}
// Empties the message queue without waiting, so that painting left over from one step is not
// charged to the next.
static void Pump(){MSG m;while(PeekMessageW(&m,nullptr,0,0,PM_REMOVE)){TranslateMessage(&m);DispatchMessageW(&m);}}
int wmain(){
 INITCOMMONCONTROLSEX icc={sizeof(icc),ICC_WIN95_CLASSES};InitCommonControlsEx(&icc);
 // Message boxes are printed and answered with IDOK, because a real one would halt the run.
 SetMessageBoxHandler([](HWND,const CString&t,const CString&,UINT){printf("box %s\n",t.ToUtf8().c_str());return IDOK;});
 WNDCLASSEXW wc={sizeof(wc)}; wc.lpfnWndProc=DefWindowProcW; wc.hInstance=GetModuleHandleW(nullptr); wc.lpszClassName=L"F"; RegisterClassExW(&wc);
 HWND frame=CreateWindowExW(0,L"F",L"x",WS_OVERLAPPEDWINDOW|WS_VISIBLE,20,20,840,620,nullptr,nullptr,wc.hInstance,nullptr);
 DWORD style=WS_CHILD|WS_VISIBLE|WS_BORDER|TVS_HASLINES|TVS_HASBUTTONS|TVS_LINESATROOT|TVS_SHOWSELALWAYS;
 MyCTreeCtr tree; tree.CreateEx(0,WC_TREEVIEWW,L"",style,0,0,400,580,frame,(HMENU)1006);
 HWND bare=CreateWindowExW(0,WC_TREEVIEWW,L"",style,410,0,400,580,frame,(HMENU)1007,wc.hInstance,nullptr);
 Pump();
 wchar_t temp[MAX_PATH]; GetTempPathW(MAX_PATH,temp); CString path=CString(temp)+L"zz.db"; DeleteFileW(path);
 // A single transaction spans all inserts; without it SQLite would commit each statement
 // separately.
 CppSQLite3DB db; db.Open(path); CreateTables(db); db.ExecuteCommand(L"begin transaction;");
 int N=10000, F=N/100;
 // Folders take ids 1 to 100 and strings continue from 101, so the third string of folder 2 gets
 // 203.
 int id=F+1; for(int f=1;f<=F;f++){CString sql; sql.Format(L"INSERT INTO common VALUES(%d,0,%d,0,'Folder %d','',0,0,0,0,'','');",f,f,f); db.ExecuteCommand(sql);
  sql=L"INSERT INTO common VALUES"; for(int i=1;i<=100;i++,id++) sql.AppendFormat(L"%s(%d,%d,%d,2,'String %d-%02d','Text of string %d-%02d: Grüße aus Köln',%d,0,0,0,'','')",i>1?L",":L"",id,f,i,f,i,f,i,i%10==0); db.ExecuteCommand(sql+L";");}
 db.ExecuteCommand(L"commit transaction;");
 for(int r=0;r<3;r++){
  // The sum makes the loop fetch and convert each selected column, as a real reader would.
  double s=Now(); {size_t n=0; for(CppSQLite3Query q=db.ExecuteQuery(L"SELECT id, pid, pos, type, int1, name FROM common");!q.IsEof();q.MoveNext()){CString t=q.GetText(5); n+=t.GetLength()+q.GetInt(0)+q.GetInt(1)+q.GetInt(2)+q.GetInt(3)+q.GetInt(4);} } printf("scan names %.1f\n",Now()-s);
  // The same scan with type and range checks added; the difference from the line above is their
  // price.
  s=Now(); {size_t n=0; for(CppSQLite3Query q=db.ExecuteQuery(L"SELECT id, pid, pos, type, int1, name, '', pos IS NULL OR (typeof(pos)='integer' AND pos BETWEEN -2147483648 AND 2147483647) FROM common WHERE typeof(pid)='integer' AND pid BETWEEN -2147483648 AND 2147483647");!q.IsEof();q.MoveNext()){CString t=q.GetText(5); n+=t.GetLength()+q.GetInt(0)+q.GetInt(1)+q.GetInt(2)+q.GetInt(3)+q.GetInt(4)+q.GetInt(7)+q.GetColumnType(2);} } printf("loader scan %.1f\n",Now()-s);
  s=Now(); db.HasTable(L"common"); db.HasTable(L"dictionary"); printf("hastable x2 %.2f\n",Now()-s);
  // bare with images and param
  for(int mode=0;mode<2;mode++){
  SendMessageW(bare,WM_SETREDRAW,FALSE,0);
  // Mode 0 inserts text only, mode 1 adds images and the parameter.
  s=Now(); std::vector<HTREEITEM> ps; TVINSERTSTRUCTW ins={}; ins.hInsertAfter=TVI_LAST; ins.item.mask=TVIF_TEXT|(mode?TVIF_IMAGE|TVIF_SELECTEDIMAGE|TVIF_PARAM:0); ins.item.iImage=3; ins.item.iSelectedImage=3;
  for(int f=1;f<=F;f++){CString n; n.Format(L"Folder %d",f); ins.hParent=TVI_ROOT; ins.item.pszText=(wchar_t*)n.GetString(); ps.push_back((HTREEITEM)SendMessageW(bare,TVM_INSERTITEMW,0,(LPARAM)&ins));}
  // The state fields count only where TVIF_STATE is in the mask, so in mode 1 every tenth string
  // is bold.
  for(int f=1;f<=F;f++) for(int i=1;i<=100;i++){CString n; n.Format(L"String %d-%02d",f,i); ins.hParent=ps[f-1]; ins.item.pszText=(wchar_t*)n.GetString(); ins.item.mask=TVIF_TEXT|(mode?TVIF_IMAGE|TVIF_SELECTEDIMAGE|TVIF_PARAM|(i%10==0?TVIF_STATE:0):0); ins.item.state=ins.item.stateMask=TVIS_BOLD; SendMessageW(bare,TVM_INSERTITEMW,0,(LPARAM)&ins);}
  printf("bare insert mode %d %.1f\n",mode,Now()-s);
  SendMessageW(bare,WM_SETREDRAW,TRUE,0); SendMessageW(bare,TVM_DELETEITEM,0,(LPARAM)TVI_ROOT); Pump();
  }
  tree.SendMessage(WM_SETREDRAW,FALSE); s=Now(); std::vector<HTREEITEM> ps;
  for(int f=1;f<=F;f++){CString n; n.Format(L"Folder %d",f); ps.push_back(tree.AddItem(n,f,ItemType::Folder,false,false,nullptr));}
  for(int f=1;f<=F;f++) for(int i=1;i<=100;i++){CString n; n.Format(L"String %d-%02d",f,i); tree.AddItem(n,i,ItemType::TextString,false,i%10==0,ps[f-1]);}
  printf("AddItem loop %.1f\n",Now()-s); tree.SendMessage(WM_SETREDRAW,TRUE); tree.DeleteAllItems(); Pump();
  // The tree is empty here, so this is the cost of the switch itself.
  s=Now(); tree.SendMessage(WM_SETREDRAW,FALSE); tree.SendMessage(WM_SETREDRAW,TRUE); tree.Invalidate(); printf("redraw toggle %.2f\n",Now()-s);
  s=Now(); tree.LoadCommon(db,false,0,nullptr); printf("LoadCommon %.1f\n",Now()-s); tree.DeleteAllItems(); Pump();
 }
 // The file can be deleted only after SQLite has released it.
 db.Close(); DeleteFileW(path); return 0;}
